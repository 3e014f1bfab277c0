# The clinic in miniature, shared by scripts/run-app and scripts/screenshot:
# the local QuorServer stand-in with education, the camera simulator, the
# cloud stand-in and a program folder with the settings of this clinic.
# Source it, set the variables below, then call clinic_start; everything it
# started is stopped when the calling script exits (set -e holds inside;
# a part that does not start ends the calling script).
#   camera cloud simulated_light models   1 or 0, which simulated parts run
#   port camera_host BUILD_DIR            as run-app documents them
#   clinic_run      the folder of the clinic's data (default $BUILD_DIR/run)
#   clinic_name     the prefix of the messages (default run-app)
#   clinic_update_offer  1: the cloud offers the next build as a small test
#                   package (run-app); else it names this build's version
# Afterwards: $app is the program folder, $run the data folder, $password the
# administrator's password and $where where it is kept, $cloud_origin the
# cloud stand-in's address, $camera_control the camera simulator's control
# socket (see docs/camera-simulator.md).

# Whether something already listens on host:port.
listening() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

clinic_pids=()
clinic_stop() {
    for pid in "${clinic_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${clinic_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}

# Waits until FILE holds a line matching PATTERN while PID runs; prints it.
wait_for_line() {
    local file=$1 pattern=$2 pid=$3 line
    for _ in $(seq 1 150); do
        line=$(grep -m1 -E "$pattern" "$file" 2>/dev/null || true)
        if [ -n "$line" ]; then printf '%s\n' "$line"; return 0; fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# A secret made once per data folder, readable only by this user; at most
# CHARS characters long when given (the login window takes 30 at most).
secret_of() {
    local file=$1 chars=${2:-64}
    if [ ! -s "$file" ]; then
        (umask 077 && head -c 24 /dev/urandom | base64 | tr -d '/+=' | head -c "$chars" > "$file")
    fi
    cat "$file"
}

clinic_start() {
clinic_name=${clinic_name:-run-app}
trap clinic_stop EXIT
trap 'exit 130' INT TERM
bin=$(realpath "$BUILD_DIR/bin")
run=$(realpath -m "${clinic_run:-$BUILD_DIR/run}")
mkdir -p "$run"

# The local server's process id is kept in quor_server.pid, so that a command stops this
# clinic's server alone (kill $(cat build/run/quor_server.pid)). A server of
# this build started again by hand runs on after Tessara; the next start
# stops it here rather than finding its port taken.
pidfile="$run/quor_server.pid"
if [ -s "$pidfile" ]; then
    left=$(cat "$pidfile")
    if [ "$(readlink "/proc/$left/exe" 2>/dev/null)" = "$bin/QuorServer" ]; then
        echo "$clinic_name: stopping this clinic's QuorServer left running (pid $left)"
        kill "$left" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$left" 2>/dev/null || break; sleep 0.1; done
    fi
fi
if listening 127.0.0.1 "$port"; then
    echo "$clinic_name: port $port on 127.0.0.1 is taken by another program." >&2
    echo "$clinic_name: stop it, or choose another port: TESSARA_SERVER_PORT=1235 scripts/run-app" >&2
    exit 1
fi

# --- the local server's data and configuration -----------------------------
data="$run/quor_server"
mkdir -p "$data/configs"
config="$data/configs/app.yaml"
if [ ! -f "$config" ]; then
    cat > "$config" <<'YAML'
server:
  path: data
  host: 127.0.0.1
  port: 1234
database:
  dsn: storage/tessara.db
YAML
fi

# The first administrator "Admin" is made once, on the first start, so the
# password has one source: the file. TESSARA_ADMIN_PASSWORD only chooses
# what the file records at that first start; a later, different value
# would name a password the server refuses.
secret="$data/admin-password"
if [ -n "${TESSARA_ADMIN_PASSWORD:-}" ] && [ ! -s "$secret" ]; then
    (umask 077 && printf '%s' "$TESSARA_ADMIN_PASSWORD" > "$secret")
fi
password=$(secret_of "$secret" 20)
where="the file $secret"
if [ -n "${TESSARA_ADMIN_PASSWORD:-}" ] && [ "$TESSARA_ADMIN_PASSWORD" != "$password" ]; then
    echo "$clinic_name: TESSARA_ADMIN_PASSWORD differs from the password \"Admin\" was made with; that one, in $secret, stays in use" >&2
fi

# --- the cloud stand-in ----------------------------------------------------
cloud_origin=""
if [ "$cloud" = 1 ]; then
    edu_secret=$(secret_of "$data/edu-secret")
    cloud_dir="$run/cloud"
    mkdir -p "$cloud_dir"
    CLOUDSERVER_EDU_SECRET="$edu_secret" "$bin/CloudServer" --folder "$cloud_dir" \
        --cert "$bin/cloud_server/cert.pem" --key "$bin/cloud_server/key.pem" > "$run/cloud.log" 2>&1 &
    clinic_pids+=($!)
    if ! ready=$(wait_for_line "$run/cloud.log" '^CloudServer listening on' "$!"); then
        echo "$clinic_name: the cloud stand-in did not start; see $run/cloud.log" >&2
        exit 1
    fi
    cloud_port=$(echo "$ready" | awk '{print $4}')
    cloud_origin="https://127.0.0.1:$cloud_port"
    offer=()
    [ "${clinic_update_offer:-0}" = 1 ] && offer=(--offer-update)
    python3 scripts/make-demo-cloud.py "$cloud_dir" "$cloud_origin" "$PWD" "$bin" "${offer[@]}"
    # Education on: the edu settings of the configuration are replaced, its
    # other keys are kept. The secret itself goes only through the environment.
    python3 - "$config" "$cloud_origin" "$cloud_dir" <<'EOF'
import sys
path, origin, folder = sys.argv[1:]
lines = open(path, encoding="utf-8").read().splitlines()
kept, skipping = [], False
for line in lines:
    if line.startswith("edu:"):
        skipping = True
        continue
    if skipping and (line.startswith(" ") or line.startswith("\t") or not line.strip()):
        continue
    skipping = False
    kept.append(line)
kept += ["edu:", "  cloud_url: %s" % origin, "  catalog_folder: %s" % folder]
open(path, "w", encoding="utf-8").write("\n".join(kept) + "\n")
EOF
fi

# --- the local server ------------------------------------------------------
server_env=(QUORSERVER_ADMIN_PASSWORD="$password")
[ "$cloud" = 1 ] && server_env+=(QUORSERVER_EDU_SECRET="$edu_secret")
env "${server_env[@]}" "$bin/QuorServer" -config "$config" --port "$port" > "$run/quor_server.log" 2>&1 &
server=$!
clinic_pids+=($server)
echo "$server" > "$pidfile"
for _ in $(seq 1 100); do
    if curl -sf "http://127.0.0.1:$port/api/v1/system/health" >/dev/null 2>&1; then
        break
    fi
    if ! kill -0 "$server" 2>/dev/null; then
        echo "$clinic_name: QuorServer did not start; see $run/quor_server.log" >&2
        exit 1
    fi
    sleep 0.1
done

# --- the camera simulator --------------------------------------------------
if [ "$camera" = 1 ]; then
    for p in 554 6010 80; do
        if listening "$camera_host" "$p"; then
            echo "$clinic_name: port $p on $camera_host is taken; choose another TESSARA_CAMERA_HOST" >&2
            exit 1
        fi
    done
    camsim="$bin/CameraSim"
    if [ "$(id -u)" != 0 ] && ! getcap "$camsim" 2>/dev/null | grep -q cap_net_bind_service; then
        # The camera's standard ports (554, 80) are below 1024: the simulator
        # alone gets the right to bind them, nothing machine-wide changes.
        echo "$clinic_name: letting the camera simulator bind the camera's ports (sudo setcap)"
        sudo setcap cap_net_bind_service=+ep "$camsim"
    fi
    camera_control="${TMPDIR:-/tmp}/tessara-camsim-$$"
    "$camsim" --host "$camera_host" --control "$camera_control" > "$run/camera_sim.log" 2>&1 &
    clinic_pids+=($!)
    if ! wait_for_line "$run/camera_sim.log" '"rtspUrl"' "$!" >/dev/null; then
        echo "$clinic_name: the camera simulator did not start; see $run/camera_sim.log" >&2
        exit 1
    fi
fi

# --- the program folder ----------------------------------------------------
# A linked copy of the built programs with the settings of this miniature
# clinic beside them ("Tessara.exe.ini" is the program's own settings file),
# so that the build folder itself stays as the tests expect it.
# Keys entered by hand there (a real camera's address, the Bluetooth
# backend, ...) are carried over to the new folder.
app="$run/app"
previous_settings=$(mktemp)
cp "$app/Tessara.exe.ini" "$previous_settings" 2>/dev/null || : > "$previous_settings"
rm -rf "$app"
cp -al "$bin" "$app" 2>/dev/null || cp -a "$bin" "$app"
rm -f "$app/Tessara.exe.ini"
{
    if [ "$camera" = 1 ]; then
        printf '[device]\ndeviceVirtualIp=%s\n' "$camera_host"
    fi
    if [ "$simulated_light" = 1 ]; then
        printf '[debug]\nbluetoothBackend=simulated\n'
    fi
    if [ "$cloud" = 1 ]; then
        printf '[cloud]\neducationBaseUrl=%s\nstorageBaseUrl=%s\n' "$cloud_origin" "$cloud_origin"
        printf '[network]\nextraCaCertificates=%s\n' "$bin/cloud_server/cert.pem"
    fi
} > "$app/Tessara.exe.ini"
kept=$(python3 scripts/lib/keep-program-settings.py "$previous_settings" "$app/Tessara.exe.ini" "$run/app-settings-written.ini")
rm -f "$previous_settings"
if [ -n "$kept" ]; then echo "$clinic_name: $kept"; fi
if [ "$models" = 1 ] && [ -f "$BUILD_DIR/bench/models/models_onnx.ptm" ]; then
    # Random weights: the grades these models give mean nothing.
    cp "$BUILD_DIR/bench/models/models_onnx.ptm" "$app/models_onnx.ptm"
fi
}
