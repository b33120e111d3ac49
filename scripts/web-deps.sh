#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's source packages,
# into one WebAssembly sysroot in a cache outside the clone. Each library is
# built once; a later run (or CI on the same machine) reuses it. Prints the
# sysroot's path on its last line.
#
# Emscripten's downloadable ports cannot be fetched here, so nothing comes
# from them: every library is Debian's own source, built with emcc.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${KITCHEN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kitchen-web}
# A change to this script or to the compiler builds everything again.
recipe=$( (cat "$0"; emcc --version 2>/dev/null | head -1) | sha256sum | cut -c1-12)
sysroot=$cache/sysroot-$recipe
sources=$cache/sources
jobs=$(nproc)
mkdir -p "$sysroot"/{include,lib/pkgconfig} "$sources"

log() { echo "web-deps: $*" >&2; }

# --- source packages, through a private apt set-up ------------------------------------
# The machine's own apt configuration is left alone: a deb-src list matching
# its sources lives in the cache with its own state and archive folders.
apt_dir=$cache/apt
apt_setup() {
    [ -f "$apt_dir/apt.conf" ] && return
    mkdir -p "$apt_dir"/{lists/partial,archives/partial,sources.list.d}
    : >"$apt_dir/sources.list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" >>"$apt_dir/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    done
    cat >"$apt_dir/apt.conf" <<EOF
Dir::State "$apt_dir";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$apt_dir";
Dir::Cache::Archives "$apt_dir/archives";
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
APT::Sandbox::User "root";
EOF
    APT_CONFIG=$apt_dir/apt.conf apt-get update -q >&2
}

# Unpacks Debian's source of a package once; prints its folder.
fetch_source() {
    local package=$1 dir
    dir=$(find "$sources" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
    if [ -z "$dir" ]; then
        apt_setup
        # Newest first; a mirror may list a version whose files it no longer serves.
        local version
        for version in $(APT_CONFIG=$apt_dir/apt.conf apt-cache madison "$package" |
            awk -F'|' '/Sources/ { gsub(/ /, "", $2); print $2 }' | sort -Vru); do
            (cd "$sources" && APT_CONFIG=$apt_dir/apt.conf apt-get source -q "$package=$version" >&2) && break
        done
        dir=$(find "$sources" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
    fi
    [ -n "$dir" ] || { log "no source for $package"; exit 1; }
    echo "$dir"
}

# Runs a library's build once: a stamp in the sysroot says it is done.
built() { [ -f "$sysroot/.built-$1" ]; }
done_with() { touch "$sysroot/.built-$1"; }

export PKG_CONFIG_LIBDIR=$sysroot/lib/pkgconfig
export PKG_CONFIG_PATH=
export EM_PKG_CONFIG_PATH=$sysroot/lib/pkgconfig
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cflags="-O2"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot"
    -DCMAKE_FIND_ROOT_PATH="$sysroot" -DCMAKE_PREFIX_PATH="$sysroot" -DBUILD_SHARED_LIBS=OFF)

# A fresh out-of-tree build folder for one library.
build_dir() {
    rm -rf "$cache/build/$1"
    mkdir -p "$cache/build/$1"
    echo "$cache/build/$1"
}

write_pc() {  # name version libs [requires]
    cat >"$sysroot/lib/pkgconfig/$1.pc" <<EOF
prefix=$sysroot
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for the browser build
Version: $2
Requires: ${4:-}
Libs: -L\${libdir} $3
Cflags: -I\${includedir}
EOF
}

# zlib's CMake build wants a Windows resource file Debian's source lacks.
if ! built zlib; then
    log "zlib"
    src=$(fetch_source zlib)
    dir=$(build_dir zlib)
    cp -a "$src"/. "$dir"
    (cd "$dir" && CFLAGS=$cflags emconfigure ./configure --static --prefix="$sysroot" >&2 &&
        emmake make -j "$jobs" install >&2)
    done_with zlib
fi

if ! built libpng; then
    log "libpng"
    src=$(fetch_source libpng1.6)
    dir=$(build_dir libpng)
    emcmake cmake -S "$src" -B "$dir" "${cmake_common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
        -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include" >&2
    cmake --build "$dir" -j "$jobs" >&2 && cmake --install "$dir" >&2
    done_with libpng
fi

if ! built libdeflate; then
    log "libdeflate"
    src=$(fetch_source libdeflate)
    dir=$(build_dir libdeflate)
    cp -a "$src"/. "$dir"
    # Only a Makefile; the static library alone is enough.
    (cd "$dir" && emmake make -j "$jobs" CC=emcc AR=emar CFLAGS="$cflags" libdeflate.a >&2)
    cp "$dir/libdeflate.a" "$sysroot/lib/"
    cp "$dir/libdeflate.h" "$sysroot/include/"
    write_pc libdeflate "$(basename "$src" | sed 's/libdeflate-//')" -ldeflate
    done_with libdeflate
fi

if ! built freetype; then
    log "freetype"
    src=$(fetch_source freetype)
    dir=$(build_dir freetype)
    emcmake cmake -S "$src" -B "$dir" "${cmake_common[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
        -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include" >&2
    cmake --build "$dir" -j "$jobs" >&2 && cmake --install "$dir" >&2
    done_with freetype
fi

if ! built tinyxml2; then
    log "tinyxml2"
    src=$(fetch_source tinyxml2)
    dir=$(build_dir tinyxml2)
    emcmake cmake -S "$src" -B "$dir" "${cmake_common[@]}" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF >&2
    cmake --build "$dir" -j "$jobs" >&2 && cmake --install "$dir" >&2
    [ -f "$sysroot/lib/pkgconfig/tinyxml2.pc" ] || write_pc tinyxml2 9 -ltinyxml2
    done_with tinyxml2
fi

# Header only: copied from Debian's package so that the game's build never
# looks into the machine's own /usr/include.
if ! built nlohmann_json; then
    log "nlohmann_json"
    cp -a /usr/include/nlohmann "$sysroot/include/"
    mkdir -p "$sysroot/share/cmake"
    cp -a /usr/share/cmake/nlohmann_json "$sysroot/share/cmake/"
    done_with nlohmann_json
fi

if ! built sdl2; then
    log "SDL2 (its configure takes a few minutes)"
    src=$(fetch_source libsdl2)
    dir=$(build_dir sdl2)
    (cd "$dir" && CFLAGS=$cflags emconfigure "$src/configure" --host=wasm32-unknown-emscripten \
        --prefix="$sysroot" --disable-shared --enable-static --disable-pthreads --disable-assembly \
        --disable-cpuinfo --disable-joystick --disable-haptic --disable-sensor --disable-hidapi \
        --disable-power --disable-filesystem --disable-video-opengl --enable-video-opengles \
        --disable-video-vulkan --disable-video-offscreen >&2 &&
        emmake make -j "$jobs" >&2 && emmake make install >&2)
    done_with sdl2
fi

if ! built sdl2_mixer; then
    log "SDL2_mixer"
    src=$(fetch_source libsdl2-mixer)
    dir=$(build_dir sdl2_mixer)
    # Debian's source has no configure script: CMake. Every sound is WAV or
    # MP3, so the bundled dr_mp3 is all it needs.
    emcmake cmake -S "$src" -B "$dir" "${cmake_common[@]}" -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF >&2
    cmake --build "$dir" -j "$jobs" >&2 && cmake --install "$dir" >&2
    # It writes a .pc file only for a shared library.
    write_pc SDL2_mixer "$(basename "$src" | sed 's/libsdl2-mixer-//; s/+.*//')" -lSDL2_mixer sdl2
    done_with sdl2_mixer
fi

log "sysroot ready"
echo "$sysroot"
