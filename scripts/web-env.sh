#!/usr/bin/env bash
# Sourced by the web build's scripts: the environment emscripten needs on Debian.
# emcc's JavaScript passes use Debian's node modules (acorn). The packaged toolchain cache is
# root's and frozen: a writable cache of our own starts as links to it, so prebuilt system
# libraries are used as they are and any other variant is built there once.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
scrapline_web_cache="${XDG_CACHE_HOME:-$HOME/.cache}/scrapline"
if [ -z "${EM_CACHE:-}" ]; then
  EM_CACHE="$scrapline_web_cache/em-cache-$(emcc --version | sed -n 1p | sha256sum | cut -c1-12)"
  export EM_CACHE
fi
export EM_FROZEN_CACHE=""
if [ ! -e "$EM_CACHE/sysroot_install.stamp" ] && [ -d /usr/share/emscripten/cache ]; then
  mkdir -p "$EM_CACHE"
  cp -rs /usr/share/emscripten/cache/. "$EM_CACHE/"
  rm -f "$EM_CACHE/cache.lock"
fi
