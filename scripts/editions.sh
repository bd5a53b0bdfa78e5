#!/usr/bin/env bash
# Prints the editions of core/Editions.cmake, one line each: "key file-stem windows-name
# artwork". Run from anywhere in the tree.
sed -nE 's/^  "([a-z0-9-]+) ([A-Za-z0-9_.-]+) ([A-Za-z0-9_.-]+) ([a-z]+)"$/\1 \2 \3 \4/p' \
  "$(dirname "${BASH_SOURCE[0]}")/../core/Editions.cmake"
