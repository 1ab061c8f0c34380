#!/usr/bin/env bash
# Builds the libraries the Windows programs link and Debian ships no MinGW build of, from
# Debian's own source packages (libzip, pugixml, mimalloc, sqlite3) and GoogleTest from the
# source Debian's googletest package installs (/usr/src/googletest), with the MinGW-w64 cross
# compiler, into a prefix the Windows presets read (TAVRIN_WINDOWS_DEPS); stages the
# header-only nlohmann JSON there too. Installs the Debian packages the cross build and its tests need first.
# Usage: scripts/windows-deps.sh [prefix]   (default: build-windows/deps; done once, then a no-op)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
top=$PWD
prefix=$(realpath -m "${1:-build-windows/deps}")

scripts/setup-deps.sh --cli g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 dpkg-dev xz-utils googletest
# SQLite's one-file source is generated from its tree by a Tcl script and small native tools.
scripts/setup-deps.sh --cli tcl gcc make
# The user packages of scripts/windows-package.sh: the zip (zip, unzip) and the installer (NSIS).
scripts/setup-deps.sh --cli zip unzip nsis
# The Linux build of mimalloc: its version names the source built here, and the Windows
# packages' notices quote its copyright file.
scripts/setup-deps.sh --cli libmimalloc-dev

sources=(libzip pugixml mimalloc sqlite3)
stamp=$prefix/built-from
wanted=$(for p in "${sources[@]}"; do
  echo "$p $(dpkg-query -W -f='${source:Version}' "lib${p#lib}-dev" 2>/dev/null || true)"
done
echo "googletest $(dpkg-query -W -f='${Version}' googletest)")
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then exit 0; fi

# The source packages of the release the machine runs, through a list of our own, so that the
# machine's apt sources stay as they are.
work=$prefix.src
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial" "$prefix"
. /etc/os-release
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $VERSION_CODENAME main" >"$work/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
          -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" -qq update
(cd "$work" && apt-get "${apt_opts[@]}" -qq source "${sources[@]}" >/dev/null)

toolchain=$top/cmake/windows-x86_64.cmake
mingw=/usr/x86_64-w64-mingw32
cross_build() {  # cross_build SOURCE-DIR [-DNAME=VALUE ...]
  local src=$1 bin
  bin=$work/build-$(basename "$src")
  shift
  cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$bin" >/dev/null
  cmake --install "$bin" >/dev/null
}

# libzip: deflate through MinGW's static zlib, nothing else (no encryption, no other codecs,
# no tools).
cross_build "$(ls -d "$work"/libzip-*/)" -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include" \
  -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
  -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
  -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
cross_build "$(ls -d "$work"/pugixml-*/)" -DPUGIXML_BUILD_TESTS=OFF
# mimalloc: the static library alone, which replaces nothing by itself (MI_OVERRIDE off: the C
# runtime's own malloc and free stay paired); tavrin-cli.exe sends its operator new and delete
# to it.
cross_build "$(ls -d "$work"/mimalloc-*/)" -DMI_OVERRIDE=OFF -DMI_BUILD_SHARED=OFF -DMI_BUILD_OBJECT=OFF \
  -DMI_BUILD_TESTS=OFF -DMI_INSTALL_TOPLEVEL=ON
# SQLite: the amalgamation (sqlite3.c) made from Debian's patched tree by its own makefile
# with the native compiler, then compiled for Windows into a static library with the
# defaults of SQLite itself (thread-safe, no extensions): the case library needs nothing more.
sqlite_src=$(ls -d "$work"/sqlite3-*/)
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sqlite_src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
  -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o"
mkdir -p "$prefix/lib" "$prefix/include"
x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$sqlite_src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/build-sqlite/sqlite3.h" "$prefix/include/"
# GoogleTest for the unit tests built for Windows: static, without GoogleMock (no suite uses it).
cross_build /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# nlohmann JSON is headers only: the Debian package's headers and its relocatable CMake files.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

rm -rf "$work"
echo "$wanted" >"$stamp"
echo "Windows libraries in $prefix: $(tr '\n' ' ' <"$stamp")" >&2
