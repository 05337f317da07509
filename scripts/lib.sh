# Shared by the scripts of this folder: packages, build, private PostgreSQL clusters.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${VELQA_BUILD_DIR:-$ROOT/build}
CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)

# Debian packages the build, the tests and the demo need.
PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libqt6sql6-psql libpq-dev
          qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
          postgresql postgresql-client poppler-utils xvfb xauth
          fonts-dejavu-core fonts-liberation2 pkg-config libgsf-1-dev libquazip1-qt6-dev
          unzip)

die() { echo "error: $*" >&2; exit 1; }

# Installs the packages that are missing (as root), or prints the exact line to run.
ensure_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing missing packages: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "These Debian packages are missing. Install them, then run this command again:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

# Configures (once) and builds incrementally; extra arguments name targets.
build() {
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "${CMAKE_ARGS[@]}" >/dev/null
    fi
    if [ $# -gt 0 ]; then
        cmake --build "$BUILD_DIR" --target "$@"
    else
        cmake --build "$BUILD_DIR"
    fi
}

pg_bin() {
    local d
    d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    [ -n "$d" ] || die "PostgreSQL server binaries not found under /usr/lib/postgresql"
    echo "$d"
}

# Runs a command as the cluster's owner: postgres when we are root, else ourselves.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# cluster_init DIR: a new cluster in DIR/data that listens only on a socket in DIR.
cluster_init() {
    local dir=$1 bin
    bin=$(pg_bin)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -A trust -E UTF8 --locale=C.UTF-8 -U postgres >/dev/null
    cat >> "$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$dir'
unix_socket_permissions = 0700
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
lc_messages = 'C'
CONF
}

# cluster_start DIR: starts the cluster and exports the libpq environment for it.
cluster_start() {
    local dir=$1
    as_owner "$(pg_bin)/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w start >/dev/null \
        || { cat "$dir/server.log" >&2; die "PostgreSQL did not start"; }
    export PGHOST=$dir PGPORT=5432 PGUSER=postgres
    unset PGPASSWORD PGSERVICE
}

cluster_stop() {
    local dir=$1
    [ -f "$dir/data/postmaster.pid" ] && as_owner "$(pg_bin)/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1
    return 0
}
