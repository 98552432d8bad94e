# What scripts/test.sh and scripts/fuzz.sh share about the fuzzers: the build,
# and the seeds and dictionary of each target. Sourced, from the repository root.
fuzz_build() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMBERWHIP_FUZZ=ON \
    -DEMBERWHIP_TESTS=OFF -DEMBERWHIP_ASSETS=OFF -DEMBERWHIP_WERROR=ON >/dev/null
  fuzzers=$(for f in fuzz/*.cpp; do basename "$f" .cpp; done)
  cmake --build build-fuzz -j "${1:-6}" --target rooms_data $fuzzers
}

# The seed folders of a target: its own fault inputs, and the game's files of that kind.
fuzz_seeds() {
  local name=$1 art=build/data/art
  [ -d "fuzz/seeds/$name" ] && echo "fuzz/seeds/$name"
  case $name in
    fuzz_room_loader) echo rooms rooms/prefabs ;;
    fuzz_tileset) echo rooms/tilesets ;;
    fuzz_animation | fuzz_sheet | fuzz_atlas | fuzz_picture_svg) [ -d "$art" ] && echo "$art" ;;
  esac
  return 0
}

# libFuzzer's options for a target: its dictionary, and the JSON one for the other JSON readers.
fuzz_options() {
  local name=$1
  if [ -f "fuzz/$name.dict" ]; then echo "-dict=fuzz/$name.dict"
  elif [ "${name#fuzz_picture}" = "$name" ]; then echo "-dict=fuzz/json.dict"
  fi
  echo "-timeout=10 -rss_limit_mb=2048 -max_len=65536"
}
