#!/usr/bin/env bash
# The screen gallery: runs the real app under Xvfb against the fake provider and saves a picture of every
# screen, sheet and dialog, in English and Arabic, at 1024x640 and 1920x1080.
#   scripts/screens.sh [output folder, default build/screens] [catalogue size, default S]
# Passwords go to a private keyring (dbus-run-session, scripts/with-keyring.sh), as in the tests.
# Needs a build (scripts/build.sh or cmake --build build --target corvane_road_driver corvane-fakeprovider).
# Pictures go to <folder>/<language>-<size>/NN-<screen>.png; the walk's log beside them, as walk.log.
# GALLERY_LANGUAGES and GALLERY_SIZES narrow the runs ("ar", "1920x1080"); GALLERY_NAME_PREFIX is put
# before every provider name and text (long names).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/screens}")
catalogue=${2:-S}
bin=$root/build/bin
for tool in "$bin/corvane_road_driver" "$bin/corvane-fakeprovider"; do
    [[ -x $tool ]] || { echo "missing $tool: build first" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
provider_pid=
cleanup() {
    [[ -n $provider_pid ]] && kill "$provider_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

secret=$(openssl rand -hex 16)
password="gallery pass"
start_provider() {
    "$bin/corvane-fakeprovider" --account "gallery:$password" --catalogue "$catalogue" --secret "$secret" \
        --prepare-media --cache "$work/provider-cache" --endless-live "$@" >"$work/provider.txt" 2>&1 &
    provider_pid=$!
    for _ in $(seq 1 600); do
        grep -q '^images:' "$work/provider.txt" && break
        kill -0 "$provider_pid" 2>/dev/null || { cat "$work/provider.txt" >&2; exit 1; }
        sleep 0.2
    done
}
# The players' error views: the channel the live player moves on to after its pictures (the third of the
# list the walk opens) and the home page's second newest movie answer 404. Their ids are read from a first
# start (with plain answers), then the provider starts again with those faults.
start_provider
player_host=$(sed -n 's/^player host: *\([^ ]*\).*/\1/p' "$work/provider.txt" | head -n 1)
failing=$(python3 - "$player_host" "$password" <<'PY'
import json, sys, urllib.parse, urllib.request
host, password = sys.argv[1], sys.argv[2]
def answer(action):
    query = urllib.parse.urlencode({"username": "gallery", "password": password, "action": action},
                                   quote_via=urllib.parse.quote)
    return json.load(urllib.request.urlopen(f"{host}/player_api.php?{query}", timeout=60))
channels = answer("get_live_streams")
first_category = [c for c in channels if c.get("category_id") == answer("get_live_categories")[0]["category_id"]]
movies = sorted(answer("get_vod_streams"), key=lambda m: -int(m.get("added") or 0))
ids = {str(c["stream_id"]) for c in (channels[2:3] + first_category[2:3])}
quoted = urllib.parse.quote(password)
print(" ".join(f"player:/live/gallery/{quoted}/{i}.=status=404" for i in sorted(ids)))
print(f"player:/movie/gallery/{quoted}/{movies[1]['stream_id']}.=status=404")
PY
)
kill "$provider_pid" 2>/dev/null || true
wait "$provider_pid" 2>/dev/null || true
faults=()
for fault in $failing; do faults+=(--fault "$fault"); done
[[ -n ${GALLERY_NAME_PREFIX:-} ]] && faults+=(--name-prefix "$GALLERY_NAME_PREFIX")
start_provider --encrypt "${faults[@]}"
field() { sed -n "s/^$1: *\([^ ]*\).*/\1/p" "$work/provider.txt" | head -n 1; }
portal=$(field portal)
metadata=$(field 'metadata API')
images=$(field images)
images=${images%/t/p/}
code=$(field 'provider code')
code=${code%,}
# The newest movie's title, searched on the search screen: the first of the catalogue's movie list.
title=${GALLERY_SEARCH:-a}

status=0
for language in ${GALLERY_LANGUAGES:-en ar}; do
    for size in ${GALLERY_SIZES:-1024x640 1920x1080}; do
        shots="$out/$language-$size"
        home="$work/home-$language-$size"
        mkdir -p "$shots" "$home"
        echo "gallery $language $size -> $shots"
        if ! HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
            CORVANE_PORTAL_BASE_URL="$portal" PROVIDER_ENCRYPTION_SECRET_KEY="$secret" \
            CORVANE_METADATA_API_BASE_URL="$metadata" CORVANE_METADATA_IMAGE_ORIGIN="$images" \
            CORVANE_ROAD_SECONDS=900 QT_QPA_PLATFORM=xcb \
            dbus-run-session -- "$root/scripts/with-keyring.sh" xvfb-run -a -s "-screen 0 ${size}x24" \
            "$bin/corvane_road_driver" gallery-sign-in,gallery "$code" gallery "$password" "$title" \
            "--shots=$shots" "--size=$size" "--language=$language" >"$shots/walk.log" 2>&1; then
            echo "  the walk did not end cleanly: see $shots/walk.log" >&2
            status=1
        fi
        grep '^gallery: no ' "$shots/walk.log" | sed 's/^/  /' || true
        echo "  $(ls "$shots"/*.png 2>/dev/null | wc -l) pictures"
    done
done
exit $status
