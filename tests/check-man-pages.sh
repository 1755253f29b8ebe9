#!/usr/bin/env bash
# Checks that a command-line tool's --help and its manual page list the same commands.
# Usage: check-man-pages.sh PROGRAM MANPAGE
set -euo pipefail
program=$1
page=$2
# Commands in --help: "  name ..." lines (quorvel-cli) or "  stenvo-cli name ..." lines.
help_commands=$("$program" --help | sed -n -E 's/^  (stenvo-cli )?([a-z][a-z-]*)( .*)?$/\2/p' | sort -u)
# Commands in the page: the ".B name" line after each ".TP" of the COMMANDS section.
page_commands=$(sed -n '/^\.SH COMMANDS/,/^\.SH /p' "$page" | sed -n -E '/^\.TP/{n;s/^\.B ([a-z\\-]*).*$/\1/p}' |
                sed 's/\\-/-/g' | sort -u)
if [ "$help_commands" != "$page_commands" ]; then
  echo "commands differ between $program --help and $page:"
  diff <(echo "$help_commands") <(echo "$page_commands") || true
  exit 1
fi
echo "$(echo "$page_commands" | wc -l) commands match"
