/*
 * Adds the current room to a comma-joined string in the game state, then draws one copy of the
 * template for each listed room that has a usable region in the atlas. onStart does both once, and
 * records first so that the current room is among the pieces drawn. A single scale factor turns
 * atlas rectangles into map positions and sizes.
 */
#include "world/visitedRoomsMap.h"

#include <algorithm>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/pictures.h"
#include "platform/render/ui.h"
#include "state/HeroVariables.h"
#include "state/LevelDetails.h"

namespace ew::game {

// Whole names are compared, so "hall" is still added to "hall2", giving "hall2,hall". A name must
// hold no comma, since that is the separator.
std::string withRoom(const std::string& list, const std::string& room) {
    std::stringstream in(list);
    for (std::string name; std::getline(in, name, ',');)
        if (name == room) return list;
    return list.empty() ? room : list + "," + room;
}

void visitedRoomsMap::declare(TypeBuilder<visitedRoomsMap>& t) {
    using V = visitedRoomsMap;
    t.field("variables", &V::variables)
        .field("rooms", &V::rooms)
        .field("piece", &V::piece)
        .field("marker", &V::marker)
        .field("picture", &V::picture);
}

void visitedRoomsMap::onStart() {
    if (!variables) variables = find("HeroVariables");
    HeroVariables* hv = heroVariables(variables);
    GameObject* details = find("LevelDetails");
    LevelDetails* level = details ? details->get<LevelDetails>() : nullptr;
    if (!hv || !level) return;
    hv->visitedRooms = withRoom(hv->visitedRooms, level->currentSceneName);
    draw(hv->visitedRooms, level->currentSceneName);
}

void visitedRoomsMap::draw(const std::string& visited, const std::string& here) {
    // Hidden before the checks, so every early return below leaves no frame on the map.
    if (marker) marker->setActive(false);
    UIRect* area = rooms ? rooms->get<UIRect>() : nullptr;
    if (!area || !piece) return;
    // "art/world_map.svg" has its regions in "art/world_map.atlas.json".
    // A name from the room data: it stays inside the data folder.
    const size_t dot = picture.rfind('.');
    // The extension is needed to derive the atlas name. Two dots in a row are refused anywhere,
    // even inside a file name such as "a..b.svg".
    if (dot == std::string::npos || dot == 0 || picture.front() == '/' || picture.find("..") != std::string::npos) {
        engine().log().error(object().path() + ": visitedRoomsMap.picture \"" + picture + "\" is no picture of the data folder");
        return;
    }
    const std::string atlas = picture.substr(0, dot) + ".atlas.json";
    std::string error;
    std::optional<std::string> text = readFile(engine().dataDir() + "/" + atlas, &error);
    std::optional<Json> j = text ? parseJson(*text, error) : std::nullopt;
    if (!j || !j->is_object() || !(*j)["regions"].is_object()) {
        engine().log().error(atlas + ": the pause map cannot show the rooms visited: " + (error.empty() ? "no regions" : error));
        return;
    }
    const Json& regions = (*j)["regions"];
    Vec2 imageSize;
    if (!PictureLibrary::imageSize(engine().dataDir() + "/" + picture, imageSize, error) || imageSize.x <= 0 || imageSize.y <= 0) {
        engine().log().error(picture + ": the pause map cannot show the rooms visited: " + error);
        return;
    }
    // The world map picture keeps its proportions inside the area's rectangle.
    const float s = std::min(area->size.x / imageSize.x, area->size.y / imageSize.y);
    // The smaller ratio makes both sides fit: an area of 300 x 200 and an image of 600 x 300 give
    // s = 0.5 and a new size of 300 x 150.
    area->size = {imageSize.x * s, imageSize.y * s};

    // Atlas y grows downwards from the top left corner, hence the anchor there and the negated
    // offset. With s = 0.5 the region [40, 20, 10, 6] is centred at (22.5, -11.5) with size 5 x 3.
    // The four numbers are read unchecked, so known(room) must hold first.
    auto place = [&](GameObject& o, const std::string& room, float grow) {
        const Json& r = regions[room];
        UIRect* rect = o.get<UIRect>();
        if (!rect) return;
        rect->anchor = {0, 1};
        rect->pivot = {0.5f, 0.5f};
        const float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
        rect->offset = {(x + w / 2) * s, -(y + h / 2) * s};
        rect->size = {w * s + grow, h * s + grow};
    };
    // A listed room without four numbers in the atlas is not drawn, but stays in the game state's
    // list.
    auto known = [&](const std::string& room) {
        auto it = regions.find(room);
        return it != regions.end() && it->is_array() && it->size() == 4 &&
               std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); });
    };

    // Copies join the template's own parent, which lies under the marker.
    GameObject* holder = piece->parent() ? piece->parent() : rooms.get();
    std::stringstream in(visited);
    for (std::string room; std::getline(in, room, ',');) {
        if (!known(room)) continue;
        GameObject* copy = engine().scene().spawn(*piece, piece->position(), holder);
        if (!copy) continue;
        copy->name = room;
        // The template is hidden, so its copy has to be switched on.
        copy->setActive(true);
        place(*copy, room, 0);
        if (UIImage* img = copy->get<UIImage>()) img->picture.path = picture + "#" + room;
    }
    if (marker && known(here)) {
        // The 3 is added after scaling and around the centre, so the frame stands out 1.5 on each
        // side whatever the scale.
        place(*marker, here, 3);
        marker->setActive(true);
    }
}

}  // namespace ew::game
