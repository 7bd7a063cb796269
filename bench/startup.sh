#!/usr/bin/env bash
# Start-up benchmark: time from process start to the program's first window on screen, for
# Lumestra (its start picture, with the mirror already in step) and for an empty Qt dialog
# program that first derives the same file's key once (the least any program that opens the
# encrypted file must do), measured side by side under Xvfb. Prints the medians and their ratio.
# Runs with a private lock folder and configuration, so a running Lumestra does not disturb it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
runs="${RUNS:-15}"
command -v xvfb-run > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb xauth > /dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/bin" "$work/bin"
rm -rf "$work/bin/dbo" "$work/bin/mirror"
"$work/bin/lumestra-db" create --dir "$work/bin" > /dev/null
"$work/bin/lumestra-db" seed --dir "$work/bin" --count 1000 > /dev/null
cp "$work/bin/dbo/mydbo.mdb" "$work/bin/mirror/资料同步.gmd"
# The mirror is in step, as a clean end of the last run leaves it (the marker names it), so every
# run shows the start picture first rather than the mirror's copy dialog.
printf '%s' "$work/bin/mirror/资料同步.gmd" > "$work/bin/dbo/mirror-in-step"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

cat > "$work/measure.sh" <<MEASURE
#!/usr/bin/env bash
for i in \$(seq $runs); do
    echo "lumestra \$("$build/bench/startup_watch" "$work/bin/lumestra")"
    echo "empty \$("$build/bench/startup_watch" "$build/bench/empty_dialog" "$work/bin/dbo/mydbo.mdb")"
done
MEASURE
chmod +x "$work/measure.sh"
timeout $((runs * 90)) xvfb-run -a -s "-screen 0 1280x800x24" "$work/measure.sh" > "$work/times"

median() { grep "^$1 " "$work/times" | awk '{print $2}' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
lumestra=$(median lumestra)
empty=$(median empty)
echo "start picture on screen: ${lumestra} ms (median of $runs)"
echo "empty Qt dialog after one key derivation on screen: ${empty} ms (median of $runs)"
awk -v a="$lumestra" -v b="$empty" 'BEGIN { printf "RATIO start-up of Lumestra vs empty Qt dialog + one key derivation: %.3f\n", a / b }'
