#!/usr/bin/env bash
# Road steps of the demo inbox: the program, started by scripts/run.sh on a
# freshly made demo practice (its workstation the communications station),
# processes the first doctor's error report by itself; the steps answer its
# summary, run the remittance through the M.O.H. Batch window and then read
# the DBF files to check the claims' statuses, the Error Claims list and the
# MONEY rows. Source this file, then call
#   road_process_demo_inbox <data directory>
# (road_check_demo_inbox <data directory> runs the checks alone).
# with DISPLAY on the program's X server (a 1280x1024 screen, the program's
# frame where it opens by default). Answers 0 when every check holds.

# The geometry of the top-level window titled $1 as X Y W H; empty when none.
road_box_geometry() {
  local id
  id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
  [[ -n "$id" ]] || return 1
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# Waits up to $2 seconds for the box titled $1.
road_wait_box() {
  local i
  for ((i = 0; i < $2 * 4; ++i)); do
    road_box_geometry "$1" >/dev/null && return 0
    sleep 0.25
  done
  echo "road: no box \"$1\"" >&2
  return 1
}

# Presses a button of the message box titled $1: yes, no or ok.
road_answer_box() {
  local x y w h dx
  read -r x y w h < <(road_box_geometry "$1") || return 1
  case "$2" in
    yes) dx=$((w / 2 - 42)) ;;
    no) dx=$((w / 2 + 40)) ;;
    *) dx=$((w / 2)) ;;
  esac
  xdotool mousemove $((x + dx)) $((y + h - 19)) click 1
  sleep 0.5
}

road_process_demo_inbox() {
  local data="$1"
  local inbox="$data/RAS/DRS/012345/IN/MOH"
  # The sweep reads the error report record by record as the program idles.
  road_wait_box "EDT Responses Processed" 60 || return 1
  while road_box_geometry "EDT Responses Processed" >/dev/null; do road_answer_box "EDT Responses Processed" ok; done
  # File > M.O.H. Batch; the first doctor, Process R.A., Start.
  xdotool windowactivate --sync "$(xdotool search --name "Wine desktop" | head -1)" 2>/dev/null
  xdotool key alt+f
  sleep 0.5
  xdotool key b
  sleep 2
  xdotool mousemove 81 292 click 1
  sleep 0.5
  xdotool mousemove 268 177 click 1
  sleep 0.5
  xdotool mousemove 372 177 click 1
  sleep 1
  # Tables not re-indexed today: the window asks first, and re-indexes.
  if road_box_geometry "Indexing Required" >/dev/null; then
    road_answer_box "Indexing Required" yes
    road_wait_box "Indexing" 10 && road_answer_box "Indexing" yes
  fi
  road_wait_box "Batch complete" 120 || return 1
  road_answer_box "Batch complete" no
  sleep 1
  road_check_demo_inbox "$data"
}

# The checks alone, over the data directory after the steps.
road_check_demo_inbox() {
  local data="$1"
  local inbox="$data/RAS/DRS/012345/IN/MOH"
  /usr/bin/python3 - "$data" "$inbox" <<'PY'
import os, sys, datetime
from dbfread import DBF

data, inbox = sys.argv[1], sys.argv[2]
problems = []
left = [n for n in os.listdir(inbox) if os.path.isfile(os.path.join(inbox, n))]
if left:
    problems.append("files left in the inbox: %s" % left)
arc = os.path.join(inbox, "ARC")
names = os.listdir(arc) if os.path.isdir(arc) else []
error_files = [n for n in names if n.upper().startswith("E")]
ra_files = [n for n in names if n.upper().startswith("P")]
if not error_files or not ra_files:
    problems.append("archive holds %s" % names)

def lines(name):
    with open(os.path.join(arc, name), "rb") as f:
        return f.read().decode("latin-1").splitlines()

claims = list(DBF(os.path.join(data, "CLAIM.DBF"), char_decode_errors="replace"))
by_number = {c["CLAIMNO"].strip(): c for c in claims}
# The claims the error report refuses are rejected, each on the Error Claims
# list (status X with its error mark).
refused = [l[23:31] for n in error_files for l in lines(n) if l.startswith("HXH")]
for number in refused:
    c = by_number.get(number)
    if c is None or c["STATUS"] != "X" or not c["EDTERROR"]:
        problems.append("claim %s after the error report: %s" % (number, c and (c["STATUS"], c["EDTERROR"])))
error_list = [c["CLAIMNO"].strip() for c in claims if c["STATUS"] == "X" and c["EDTERROR"]]
for number in refused:
    if number not in error_list:
        problems.append("claim %s is not on the Error Claims list" % number)
# The claims the remittance pays are paid and name the remittance.
paid = [l[23:31] for n in ra_files for l in lines(n) if l.startswith("HR4")]
for number in paid:
    c = by_number.get(number)
    if c is None or c["STATUS"] not in ("A", "R") or not c["RAFILE"].strip():
        problems.append("claim %s after the remittance: %s" % (number, c and (c["STATUS"], c["RAFILE"])))
if not paid:
    problems.append("the remittance pays no claim")
# One journal row of the remittance, today, and never two.
today = datetime.date.today()
money = [m for m in DBF(os.path.join(data, "MONEY.DBF"))
         if m["ROWTYPE"] == 2 and m["DATE"] == today and m["FILENAME"].strip()[1:] in [n[1:] for n in ra_files]]
if len(money) != 1:
    problems.append("remittance MONEY rows of today: %d" % len(money))
for p in problems:
    print("road: " + p, file=sys.stderr)
print("road: demo inbox: %d claims refused, %d claims paid, %d problems" % (len(refused), len(paid), len(problems)))
sys.exit(1 if problems else 0)
PY
}
