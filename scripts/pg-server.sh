#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests: `start STATE` makes a cluster
# in a new temporary folder, starts it on a free loopback port and writes
# the ODBC connection text (no password: the cluster trusts loopback
# connections of its own test role) to STATE/connection; `stop STATE` stops
# it and removes the folder; `halt STATE` and `resume STATE` stop the running
# server and start it again on its port, keeping its databases (the tests
# of a server restart under a running client). Fails loudly when the server
# cannot start.
set -euo pipefail
action="${1:?start|stop}"
state="${2:?state folder}"
mkdir -p "$state"

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)"
[[ -x "$bindir/initdb" ]] || { echo "pg-server: PostgreSQL is not installed (run scripts/setup.sh)" >&2; exit 1; }

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  [[ -f "$state/folder" ]] || return 0
  local folder
  folder="$(cat "$state/folder")"
  if [[ -f "$folder/db/postmaster.pid" ]]; then
    as_owner "$bindir/pg_ctl" -D "$folder/db" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
  rm -f "$state/folder" "$state/connection" "$state/options"
}

if [[ "$action" == stop ]]; then
  stop
  exit 0
fi

# A Windows caller under wine does not wait for this script: it waits for
# the file "$state/$action.done".
if [[ "$action" == halt || "$action" == resume ]]; then
  rm -f "$state/$action.done"
  folder="$(cat "$state/folder")"
  if [[ "$action" == halt ]]; then
    as_owner "$bindir/pg_ctl" -D "$folder/db" -m fast -w stop >/dev/null
  else
    as_owner "$bindir/pg_ctl" -D "$folder/db" -l "$folder/server.log" -w -t 30 -o "$(cat "$state/options")" start >/dev/null
  fi
  touch "$state/$action.done"
  exit 0
fi

stop
folder="$(mktemp -d /tmp/kvo-pg.XXXXXX)"
echo "$folder" >"$state/folder"
[[ $(id -u) -eq 0 ]] && chown postgres: "$folder"
chmod 700 "$folder"
as_owner "$bindir/initdb" -D "$folder/db" -A trust -U postgres -E SQL_ASCII --locale=C >"$folder/initdb.log" 2>&1 ||
  { cat "$folder/initdb.log" >&2; echo "pg-server: initdb failed" >&2; exit 1; }

# A free port: ask the kernel for one, then retry on the rare clash.
for attempt in 1 2 3 4 5; do
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
  options="-p $port -h 127.0.0.1 -k $folder -c fsync=off -c max_connections=60"
  if as_owner "$bindir/pg_ctl" -D "$folder/db" -l "$folder/server.log" -w -t 30 -o "$options" start >/dev/null 2>&1; then
    echo "$options" >"$state/options"
    break
  fi
  port=""
done
if [[ -z "$port" ]]; then
  cat "$folder/server.log" >&2 || true
  echo "pg-server: the server did not start" >&2
  exit 1
fi
"$bindir/psql" -q -h 127.0.0.1 -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 \
  -c "create role kvo login" \
  -c "create database kvo owner kvo encoding 'SQL_ASCII' lc_collate 'C' lc_ctype 'C' template template0" >/dev/null
echo "Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=$port;Database=kvo;Uid=kvo;" >"$state/connection"
echo "pg-server: running on 127.0.0.1:$port"
