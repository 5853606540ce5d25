#!/usr/bin/env bash
# The hosted CI runs what the README tells a user: the commands of its job `readme`
# (.github/workflows/ci.yml) are, in order, the two of the README's "Build from source"; the release
# workflow (release.yml) makes the release by scripts/release.
#
# hosted_ci_test.sh SOURCE_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
source=$1

# The README's commands: the code lines (indented by four) of its section "## Build from source".
readme_commands=$(awk '/^## / { inside = ($0 == "## Build from source") } inside && /^    [^ ]/ { sub(/^    /, ""); print }' \
    "$source/README.md")
[ "$(wc -l <<<"$readme_commands")" -eq 2 ] ||
    fail "the README's \"Build from source\" gives other than two commands: $readme_commands"
# The workflow's commands: its steps of the form "- run: COMMAND" (the setting up of a bare container
# is a step with a condition, "- if: ..." and then "run:").
ci_commands=$(sed -n 's/^      - run: //p' "$source/.github/workflows/ci.yml")
if [ "$ci_commands" != "$readme_commands" ]; then
    fail "the hosted CI runs other commands than the README's:"
    diff <(echo "$readme_commands") <(echo "$ci_commands")
fi
grep -qx '      - run: scripts/release' "$source/.github/workflows/release.yml" ||
    fail "the release workflow does not run scripts/release"
finish
