#!/usr/bin/env bash
# tools/setup.sh run by a user who is not root, on a machine that misses a package: apt-get must
# be told it may ask nothing, through sudo, which resets the environment as Debian's sudo does.
# The system's commands are stand-ins that only record how they were called.
set -eu
setup=$(cd "$(dirname "$0")/../.." && pwd)/tools/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin"
stub() { printf '#!/usr/bin/env bash\n%s\n' "$2" > "$bin/$1"; chmod +x "$bin/$1"; }
stub id 'echo 1000'
stub dpkg-query 'exit 1'                      # nothing is installed
stub dpkg 'echo i386'                         # the i386 architecture is there already
stub sudo 'exec env -i PATH="$PATH" "$@"'     # env_reset: only what sudoers keeps
stub apt-get "echo \"\$* DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}\" >> '$work/apt-get.log'"

PATH="$bin:$PATH" bash "$setup" >/dev/null
install=$(grep '^install ' "$work/apt-get.log" || true)
case "$install" in
    *" cmake "*"DEBIAN_FRONTEND=noninteractive") echo "setup: apt-get install asks nothing" ;;
    *) echo "setup: apt-get install ran as: ${install:-never}" >&2; exit 1 ;;
esac
