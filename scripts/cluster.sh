# Sourced by scripts/test, scripts/demo and scripts/bench-db: a private PostgreSQL 15 cluster.
# cluster_start DIR  -> starts (or reuses) a cluster whose data lives in DIR; exports KORVA_PG* variables.
PG_BIN=/usr/lib/postgresql/15/bin

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() {
  local p
  for _ in $(seq 1 50); do
    p=$(( 20000 + RANDOM % 30000 ))
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then echo $p; return; fi
  done
  echo 54329
}

# A login password: the application's password boxes keep what is typed in lower case,
# so every login that may confirm an operation has a lower-case password.
new_password() {
  head -c 64 /dev/urandom | base64 | tr -dc 'a-z0-9' | head -c 24
}

cluster_start() {
  local dir=$1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  export KORVA_PGHOST=127.0.0.1
  export KORVA_ADMIN_USER=postgres
  if [ ! -f "$dir/secrets" ]; then
    ( umask 077
      printf 'KORVA_ADMIN_PASSWORD=%s\nKORVA_APP_PASSWORD=%s\nKORVA_ROLE_PASSWORD=%s\n' \
        "$(new_password)" \
        "$(new_password)" \
        "$(head -c 40 /dev/urandom | base64 | tr -dc 'A-Z0-9' | head -c 29)" > "$dir/secrets" )
  fi
  set -a; . "$dir/secrets"; set +a
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    # The superuser's password file is private: created mode 600, handed to the server's
    # system user only.
    local pw; pw=$(umask 077; mktemp); printf '%s\n' "$KORVA_ADMIN_PASSWORD" > "$pw"
    [ "$(id -u)" -eq 0 ] && chown postgres "$pw"
    as_pg "$PG_BIN/initdb" -D "$dir/data" -U postgres --pwfile="$pw" -A scram-sha-256 \
      -E UTF8 --locale=C.UTF-8 >/dev/null
    rm -f "$pw"
    cat >> "$dir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
unix_socket_directories = ''
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 300
shared_buffers = 256MB
password_encryption = scram-sha-256
log_min_messages = warning
CONF
    printf 'host all all 127.0.0.1/32 scram-sha-256\n' > "$dir/data/pg_hba.conf"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir/data/pg_hba.conf"
  fi
  if [ -f "$dir/port" ] && as_pg "$PG_BIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    KORVA_PGPORT=$(cat "$dir/port")
  else
    KORVA_PGPORT=$(free_port)
    echo "$KORVA_PGPORT" > "$dir/port"
    as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -o "-p $KORVA_PGPORT" -l "$dir/data/server.log" -w start >/dev/null
  fi
  export KORVA_PGPORT
  export PGPASSWORD=$KORVA_ADMIN_PASSWORD
  renew_app_password "$dir"
}

# A cluster made when the application's login password could hold capitals gets a
# lower-case one (it could not be typed into a password box).
renew_app_password() {
  local dir=$1 pw
  [[ $KORVA_APP_PASSWORD =~ [A-Z] ]] || return 0
  pw=$(new_password)
  if psql_admin -d postgres -tAc "select 1 from pg_roles where rolname = 'korva_app'" | grep -q 1; then
    printf "ALTER ROLE korva_app PASSWORD :'pw';\n" | psql_admin -d postgres -v pw="$pw" >/dev/null
  fi
  sed -i "s/^KORVA_APP_PASSWORD=.*/KORVA_APP_PASSWORD=$pw/" "$dir/secrets"
  export KORVA_APP_PASSWORD=$pw
}

cluster_stop() {
  as_pg "$PG_BIN/pg_ctl" -D "$1/data" -m fast stop >/dev/null 2>&1 || true
}

psql_admin() {
  PGPASSWORD=$KORVA_ADMIN_PASSWORD psql -X -q -v ON_ERROR_STOP=1 -h "$KORVA_PGHOST" -p "$KORVA_PGPORT" -U postgres "$@"
}

# load_schema DB: creates DB (if missing) and applies db/host/*.sql in order.
load_schema() {
  local db=$1 root=$2
  psql_admin -d postgres -tAc "select 1 from pg_database where datname='$db'" | grep -q 1 \
    || psql_admin -d postgres -c "create database $db"
  for f in "$root"/db/host/*.sql; do
    psql_admin -d "$db" -v app_password="$KORVA_APP_PASSWORD" -v role_password="$KORVA_ROLE_PASSWORD" -f "$f" >/dev/null
  done
}
