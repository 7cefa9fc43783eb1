#!/bin/sh
# Kolvexa's hook for Claude Code, run by the agent as
#     sh '<hand-off folder>/hooks/kolvexa-claude-hook.sh' EVENT
# on the events UserPromptSubmit, PostToolUse and Stop, with the event's JSON on standard input.
#
# It keeps one run file per agent session in "runs" (start, project folder and, once the agent
# stops, the finish, in seconds since 1970), and while Kolvexa has announced a break in
# "break-pending.json" it asks each session once to write a hand-off document into "handoffs",
# recording the question in "state". The hand-off folder is the folder above this script's own.
#
# Everything read here is hostile: the agent's input is JSON of any shape whose tool data may
# reuse our key names, and a file in the folder may have been put there by anyone. So only the
# top-level keys of a complete JSON object count, identifiers must be plain
# ([A-Za-z0-9_-], at most 128 characters), numbers plain digits before any arithmetic, nothing
# is ever evaluated, every file is written into "tmp" first and then moved into place, and only
# into real folders of this user that nobody else may enter. The request to the agent is fixed
# text with times and a path; no title from a calendar reaches it.

umask 077
LC_ALL=C
export LC_ALL

event=${1-}
case $event in
UserPromptSubmit | PostToolUse | Stop) ;;
*) exit 0 ;;
esac

hooks=${0%/*}
root=${hooks%/*}
case $root in
/?*) ;;
*) exit 0 ;;
esac
newline='
'
# Paths go into line-based files and come back line by line: a line break in the home folder's
# path would make two lines of one. Such a home gets no hand-offs at all.
case $root in
*"$newline"*) exit 0 ;;
esac

# A folder written into must be a real folder of this user with no access for anybody else. The
# modes take a program to read, so they are read only before the first file is written or
# renewed, and not at all on a call that writes nothing.
ours() {
	for folder do
		if [ ! -d "$folder" ] || [ -L "$folder" ] || [ ! -O "$folder" ]; then
			return 1
		fi
	done
	return 0
}
# ls lists the folders by their names inside the hand-off folder, so its answer is a few short
# lines whatever the home's path, and it writes them into a here-document's pipe, as awk does
# below: the shell starts it with vfork and no copy of itself.
private_folders() {
	ours "$@" || return 1
	for folder do
		shift
		case $folder in
		"$root") set -- "$@" . ;;
		"$root"/*) set -- "$@" "${folder#"$root"/}" ;;
		*) return 1 ;;
		esac
	done
	cd -P -- "$root" 2>/dev/null || return 1
	exec 6<<EOF
pipe
EOF
	if ! ls -dln -- "$@" 2>/dev/null >/proc/self/fd/6; then
		exec 6<&-
		return 1
	fi
	while IFS= read -r line; do
		case $line in
		pipe | 'drwx------ '* | 'drwx------. '*) ;;
		*)
			exec 6<&-
			return 1
			;;
		esac
	done <&6
	exec 6<&-
	return 0
}

# The hand-off folder itself must be ours and no link: through a link every folder and file made
# below would land in a folder that is not ours. Nothing at all is written then.
ours "$root" || exit 0

marker=$root/break-pending.json
if [ ! -f "$marker" ] || [ -L "$marker" ]; then
	marker=/dev/null
fi

# awk's answer comes back through a pipe rather than a command substitution: the shell then
# starts awk with vfork and no copy of itself, which is most of what this call costs. The pipe is
# the one a here-document opens; awk writes into it through its name under /proc. A shell that
# keeps a here-document in a deleted file instead gets awk's answer in that file from its start,
# so the answer begins with a line of its own and the here-document's line is skipped if present.
# The answer stays far below the smallest pipe buffer (4 KiB), so awk never waits for a reader.
exec 3<<EOF
pipe
EOF

# Reads the agent's input, then the marker, as a stream of pieces between double quotes: a piece
# is either text outside strings (whose brackets give the depth) or a string's content. Only
# the values of wanted keys directly in the top-level object are kept, and only when the whole
# text was one complete object. The agent waits for this on every tool call, whatever the tool
# returned, so each piece is looked at a bounded number of times: no loop over its characters
# and no pattern that is tried again from every place of a run (a long run of backslashes, of
# blanks or of brackets costs one pass). Prints the line "parsed", then seven lines: session,
# project folder, whether a stop hook is already active, marker id, break end, break start and
# the time now in seconds since 1970 (the seed srand sets from the time of day, so no further
# program runs for it); a value that fails its check is an empty line.
awk '
function reset() {
	depth = 0; inside = 0; opened = 0; closed = 0; bad = 0; over = 0
	expect = ""; key = ""; buf = ""; long = 0; pending = 0
	scalar = ""; lastString = 0
	split("", value); split("", count)
}
function keep(k, v) {
	if (!(k in wanted)) return
	count[k]++
	value[k] = v
}
function flush() {
	if (expect == "value") {
		gsub(/^[ \t\r\n]+|[ \t\r\n]+$/, "", scalar)
		if (over) keep(key, "nlong")
		else if (scalar != "") keep(key, "n" scalar)
	}
	scalar = ""; over = 0
	expect = ""
}
function blank(s) {
	return s !~ /[^ \t\r\n]/
}
# What stands between two strings directly in the top-level object: a colon after a key, a
# number, true, false or null as a value, the comma after a value, and blanks. Each of these
# steps looks at the text once.
function tokens(s,    i, v) {
	if (expect == "colon") {
		if (s == ":") { expect = "value"; scalar = ""; over = 0; return }
		# A number, true, false or null and the comma after it, as most JSON writes them.
		if (length(s) <= 80 && s ~ /^:[^ \t\r\n,]+,$/) {
			keep(key, length(s) > 66 ? "nlong" : "n" substr(s, 2, length(s) - 2))
			expect = "key"
			return
		}
	}
	if (s == "," && expect == "") { expect = "key"; return }
	if (expect == "colon") {
		if (!match(s, /[^ \t\r\n]/) || substr(s, RSTART, 1) != ":") { bad = 1; return }
		expect = "value"; scalar = ""; over = 0
		s = substr(s, RSTART + 1)
	}
	if (expect == "value") {
		i = index(s, ",")
		v = i ? substr(s, 1, i - 1) : s
		if (!blank(v)) {
			match(v, /[^ \t\r\n]/)
			v = substr(v, RSTART)
			# No value we read is long: a long one is kept as unreadable, not built up.
			if (length(v) > 64 && !blank(substr(v, 65))) over = 1
			else if (scalar != "") bad = 1
			else scalar = substr(v, 1, 64)
		}
		if (!i) return
		flush()
		expect = "key"
		if (!blank(substr(s, i + 1))) bad = 1
		return
	}
	if (expect == "") {
		i = index(s, ",")
		if (i) {
			expect = "key"
			if (!blank(substr(s, i + 1))) bad = 1
			s = substr(s, 1, i - 1)
		}
	}
	if (!blank(s)) bad = 1
}
# The brackets of a text as depth goes: how far it falls below where it starts (`sunk`) and where
# it ends up (`rise`, from where it starts). A text with brackets of one direction only is
# counted; otherwise only its brackets are kept and pairs that open and close go, a few rounds
# of them, which leaves ordinary JSON with closes before opens; what deep nesting leaves is
# counted close by close. Patterns here match one or two characters at a time: a repeated one
# would be tried along a long run at a high cost for each character.
function measure(x,    t, o, c, k, n, i, d, pieces) {
	sunk = 0; rise = 0
	if (x !~ /[[{]/) { t = x; sunk = gsub(/[]}]/, "", t); rise = -sunk; return }
	if (x !~ /[]}]/) { t = x; rise = gsub(/[[{]/, "", t); return }
	gsub(/[^][{}]/, "", x)
	for (k = 0; k < 8; k++) if (!gsub(/[[{][]}]/, "", x)) break
	t = x; c = gsub(/[]}]/, "", t); o = length(t)
	rise = o - c
	if (!match(x, /[[{]/) || substr(x, RSTART) !~ /[]}]/) { sunk = c; return }
	n = split(x, pieces, /[]}]/)
	d = 0
	for (i = 1; i <= n; i++) {
		t = pieces[i]
		d += length(t)
		if (i < n && --d < -sunk) sunk = -d
	}
}
# Where the last bracket of a text with brackets stands. JSON has little after it, so the end is
# looked at first; only a text with a long end is split at its brackets.
function lastBracket(s,    n, from, pieces) {
	n = length(s)
	if (substr(s, n, 1) ~ /[][{}]/) return n
	from = n > 64 ? n - 63 : 1
	if (substr(s, from) ~ /[][{}]/) {
		n = split(substr(s, from), pieces, /[][{}]/)
		return length(s) - length(pieces[n])
	}
	n = split(s, pieces, /[][{}]/)
	return length(s) - length(pieces[n])
}
# Text outside strings inside a value of the top-level object: only where it comes back to the
# object matters. In JSON that is at the last bracket of the text, or the one before when the
# object closes there too.
function nested(seg,    last, pre) {
	measure(seg)
	if (depth - sunk >= 2) { depth += rise; return }
	last = lastBracket(seg)
	if (depth + rise == 1 && sunk == depth - 1 && substr(seg, last, 1) ~ /[]}]/) {
		depth = 1
		tokens(substr(seg, last + 1))
		return
	}
	if (depth + rise == 0 && sunk == depth && substr(seg, last, 1) == "}" && blank(substr(seg, last + 1))) {
		pre = substr(seg, 1, last - 1)
		last = lastBracket(pre)
		if (substr(pre, last, 1) ~ /[]}]/ && blank(substr(pre, last + 1))) {
			depth = 1; flush(); closed = 1; depth = 0
			return
		}
	}
	bad = 1
}
function structural(seg,    p, c) {
	if (depth == 0) {
		if (opened) { if (!blank(seg)) bad = 1; return }
		if (!match(seg, /[^ \t\r\n]/) || substr(seg, RSTART, 1) != "{") { bad = 1; return }
		opened = 1; depth = 1; expect = "key"
		seg = substr(seg, RSTART + 1)
	}
	if (depth == 1) {
		if (!match(seg, /[][{}]/)) { tokens(seg); return }
		p = RSTART
		c = substr(seg, p, 1)
		tokens(substr(seg, 1, p - 1))
		if (bad) return
		if (c == "}") {
			flush(); closed = 1; depth = 0
			if (!blank(substr(seg, p + 1))) bad = 1
			return
		}
		if (c == "]" || expect != "value" || scalar != "" || over) { bad = 1; return }
		expect = ""
		depth = 2
		seg = substr(seg, p + 1)
		if (seg == "") return
	}
	nested(seg)
}
function text(s) {
	if (expect == "key") { key = s; expect = "colon" }
	else if (expect == "value" && scalar == "" && !over) { keep(key, "s" s); expect = "" }
	else bad = 1
}
function finish(which,    k) {
	if (bad || !opened || !closed || depth != 0 || lastString || pending) return
	for (k in value) if (count[k] == 1) result[which, k] = value[k]
}
function plainID(v,    t, n) {
	if (substr(v, 1, 1) != "s") return ""
	v = substr(v, 2)
	t = v; n = gsub(/[A-Za-z0-9_-]/, "", t)
	if (n < 1 || n > 128 || n != length(v)) return ""
	return v
}
function plainNumber(v) {
	if (substr(v, 1, 1) != "n") return ""
	v = substr(v, 2)
	if (v !~ /^[1-9][0-9]*$/ || length(v) > 12) return ""
	return v
}
function folder(v,    out, i, c, t) {
	if (substr(v, 1, 1) != "s") return ""
	v = substr(v, 2)
	out = ""
	while ((i = index(v, "\\")) > 0) {
		c = substr(v, i + 1, 1)
		if (c != "\\" && c != "/" && c != "\"") return ""
		out = out substr(v, 1, i - 1) c
		v = substr(v, i + 2)
	}
	out = out v
	if (out !~ /^\// || length(out) > 3072 || out ~ /[[:cntrl:]]/) return ""
	# Our files are read as UTF-8, and a run file that is not would be skipped whole: a folder
	# name in another encoding is left out instead.
	if (out ~ /[\200-\377]/) {
		t = out
		gsub(/[\001-\177]|[\302-\337][\200-\277]|\340[\240-\277][\200-\277]|[\341-\354\356\357][\200-\277][\200-\277]|\355[\200-\237][\200-\277]|\360[\220-\277][\200-\277][\200-\277]|[\361-\363][\200-\277][\200-\277][\200-\277]|\364[\200-\217][\200-\277][\200-\277]/, "", t)
		if (t != "") return ""
	}
	return out
}
function instant(v) {
	if (substr(v, 1, 1) != "s") return ""
	v = substr(v, 2)
	if (v !~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]Z$/) return ""
	return v
}
BEGIN {
	RS = "\""
	wanted["session_id"]; wanted["cwd"]; wanted["stop_hook_active"]
	wanted["id"]; wanted["endsAt"]; wanted["startsAt"]
	which = ""
}
FNR == 1 {
	if (which != "") finish(which)
	which = FILENAME == "-" ? "in" : "marker"
	reset()
}
inside && depth >= 2 && substr($0, length($0), 1) != "\\" {
	# The string of a nested value that ends here: nothing of it is kept.
	inside = 0; pending = 0; lastString = 1
	next
}
inside && depth == 1 && !pending && substr($0, length($0), 1) != "\\" {
	# A whole string of the top-level object, as most are.
	text(length($0) > 8192 ? "\001" : $0)
	inside = 0; lastString = 1
	next
}
inside {
	# A quote after an odd number of backslashes is part of the string: the pairs of a run go
	# first, left to right as JSON reads them, which looks at each backslash once.
	escaped = 0
	if (substr($0, length($0), 1) == "\\") {
		t = $0
		gsub(/\\\\/, "", t)
		escaped = substr(t, length(t), 1) == "\\"
	}
	if (depth == 1) {
		# Only strings of the top-level object are kept, and only while they are short.
		if (!long) {
			buf = pending ? buf $0 : $0
			if (escaped) buf = buf "\""
			if (length(buf) > 8192) { long = 1; buf = "" }
		}
		if (escaped) { pending = 1; next }
		text(long ? "\001" : buf)
		buf = ""; long = 0
	} else if (escaped) {
		pending = 1
		next
	} else if (depth == 0) {
		bad = 1
	}
	pending = 0; inside = 0; lastString = 1
	next
}
{
	inside = 1; lastString = 0
	if (bad) next
	if (depth == 1) {
		# The colon after a key and the comma after a string, as most JSON writes them.
		if ($0 == ":" && expect == "colon") { expect = "value"; scalar = ""; over = 0; next }
		if ($0 == "," && expect == "") { expect = "key"; next }
	} else if (depth >= 2 && ($0 == "," || $0 == ":" || $0 !~ /[][{}]/)) {
		next
	}
	structural($0)
}
END {
	if (which != "") finish(which)
	print "parsed"
	print plainID(result["in", "session_id"])
	print folder(result["in", "cwd"])
	print (result["in", "stop_hook_active"] == "ntrue" ? "1" : "0")
	print plainID(result["marker", "id"])
	print plainNumber(result["marker", "endsAt"])
	print instant(result["marker", "startsAt"])
	srand()
	print srand()
}
' - "$marker" 2>/dev/null >/proc/self/fd/3 || exit 0

{
	IFS= read -r line
	if [ "$line" = pipe ]; then
		IFS= read -r line
	fi
	[ "$line" = parsed ] || exit 0
	IFS= read -r session
	IFS= read -r project
	IFS= read -r stopActive
	IFS= read -r markerID
	endsAt=
	IFS= read -r endsAt
	startsAt=
	IFS= read -r startsAt
	now=
	IFS= read -r now
} <&3
exec 3<&-

[ -n "$session" ] || exit 0

# Numbers are plain digits, at most 12 of them, before any arithmetic: the shell refuses a number
# beyond its range with an error that would hold the agent back.
case $now in
'' | 0* | *[!0-9]* | ?????????????*) exit 0 ;;
esac

runs=$root/runs
state=$root/state
tmp=$root/tmp
# A missing folder is made only in a hand-off folder that is private: one found open to others
# stays as it was found.
rootChecked=
for sub in "$runs" "$state" "$tmp" "$root/handoffs"; do
	if [ ! -e "$sub" ] && [ ! -L "$sub" ]; then
		if [ -z "$rootChecked" ]; then
			private_folders "$root" || exit 0
			rootChecked=1
		fi
		mkdir -m 700 -- "$sub" 2>/dev/null
	fi
done
ours "$root" "$runs" "$state" "$tmp" || exit 0

# Ends the hook unless the folders are private; checked once, before the first write.
private=
make_private() {
	if [ -z "$private" ]; then
		private_folders "$root" "$runs" "$state" "$tmp" || exit 0
		private=1
	fi
}

# Writes the text to the file through a new file in "tmp", so readers see all of it or none.
put() {
	if [ -d "$1" ]; then
		return 1
	fi
	make_private
	part=$tmp/.$session.$$
	if printf '%s' "$2" >"$part" && mv -f -- "$part" "$1"; then
		return 0
	fi
	rm -f -- "$part"
	return 1
}

run=$runs/$session
start=
stored=
third=
if [ -f "$run" ] && [ ! -L "$run" ]; then
	{
		IFS= read -r start
		IFS= read -r stored
		IFS= read -r third
	} <"$run"
fi
case $start in
'' | 0* | *[!0-9]* | ?????????????*) start= ;;
esac
finished=$third
case $finished in
'' | 0* | *[!0-9]* | ?????????????*) finished= ;;
esac

# The run's time of last activity is its file's modification time. Writing the first byte over
# itself renews that time without changing a byte, so a reader sees the same run at every moment,
# and no file has to be written anew: neither on a tool call, the most frequent call, nor on a
# prompt of a run that goes on in the same folder. The shell's open follows a link, so the
# folders are made sure to be ours alone first (nobody else can then put a link there) and a
# link at the run's place is left alone.
#
# Readers count a run as going on while its file changed in the last five minutes, so a run that
# goes on is renewed at most every 30 seconds: a tool call within them writes nothing, and so
# needs neither the folders' modes nor the program that reads them, which would cost as much as
# the rest of the call. "tmp/renewed" holds the time it was written; a run file changed after it
# was renewed less than 30 seconds ago while that time is less than 30 seconds old. Whatever that
# file holds, the worst it can do is keep a run from being renewed: it never lets anything be
# written. A finished run is renewed at once, which marks it as resumed.
clock=$tmp/renewed
stamp=
if [ -f "$clock" ] && [ ! -L "$clock" ]; then
	IFS= read -r stamp 2>/dev/null <"$clock"
fi
case $stamp in
'' | 0* | *[!0-9]* | ?????????????*) stamp= ;;
esac
if [ -n "$stamp" ] && { [ "$stamp" -gt "$now" ] || [ $((now - stamp)) -ge 30 ]; }; then
	stamp=
fi
renew() {
	# -nt is in every shell the agent starts as sh (dash, bash, busybox) and in POSIX since 2024.
	# shellcheck disable=SC3013
	if [ -z "$third" ] && [ -n "$stamp" ] && [ "$run" -nt "$clock" ]; then
		return 0
	fi
	make_private
	# The time is written before the run is renewed, so the run ends up the newer of the two.
	if [ -z "$stamp" ] && [ ! -L "$clock" ] && { [ -f "$clock" ] || [ ! -e "$clock" ]; }; then
		printf '%s\n' "$now" 2>/dev/null >"$clock"
	fi
	if [ -f "$run" ] && [ ! -L "$run" ]; then
		printf '%s' "${start%"${start#?}"}" 1<>"$run" 2>/dev/null
	fi
}

case $event in
UserPromptSubmit)
	if [ -n "$start" ] && [ -z "$third" ] && [ "$stored" = "$project" ]; then
		renew
	else
		if [ -z "$start" ] || [ -n "$finished" ]; then
			start=$now
		fi
		put "$run" "$start$newline$project$newline"
	fi
	;;
PostToolUse)
	if [ -z "$start" ]; then
		start=$now
		put "$run" "$start$newline$project$newline"
	else
		renew
	fi
	;;
esac

# Whether a break is announced and this session has not been asked for it yet.
ask=1
if [ -z "$markerID" ] || [ -z "$endsAt" ] || [ -z "$startsAt" ] || [ "$now" -ge "$endsAt" ]; then
	ask=0
fi
asked=$state/$session.$markerID.asked
if [ "$ask" = 1 ] && { [ -e "$asked" ] || [ -L "$asked" ]; }; then
	ask=0
fi
if [ "$event" = Stop ] && [ "$stopActive" = 1 ]; then
	# The agent is already carrying on because a stop hook held it back; never hold it twice.
	ask=0
fi

if [ "$event" = Stop ] && [ "$ask" = 0 ]; then
	if [ -n "$start" ]; then
		put "$run" "$start$newline$project$newline$now$newline"
	fi
	exit 0
fi
[ "$ask" = 1 ] || exit 0

# The agent is asked to write into "handoffs", which must be as private as the rest: a document
# there is read back as this user's, and in a folder open to others it could be anybody's.
private_folders "$root/handoffs" || exit 0
target=$root/handoffs/$session-$markerID.md
long=
if [ -n "$start" ] && [ $((now - start)) -ge 1800 ]; then
	long="long$newline"
fi
put "$asked" "$project$newline$target$newline$long" || exit 0

from=$(date -d "$startsAt" '+%H:%M' 2>/dev/null) || from=$startsAt
until=$(date -d "@$endsAt" '+%H:%M' 2>/dev/null) || until=$endsAt
request="Kolvexa: Um $from beginnt eine Pause (bis $until). Bitte halte jetzt kurz fest, wo deine Arbeit steht, und schreibe eine Übergabe als Markdown-Datei nach:
$target

Genau in diesem Format:
---
project: <der Projektordner, absoluter Pfad>
branch: <der Git-Branch, oder ->
session_id: $session
created: <jetzt, ISO 8601 mit Zeitzone, z. B. 2026-01-05T16:40:00+01:00>
progress: <Fortschritt in Prozent, nur die Zahl>
goal: <das Ziel in einem Satz>
eta: <erwartetes Ende, ISO 8601, oder leer lassen>
---
## Stand
<wo die Arbeit steht, zwei oder drei Sätze>
## Nächste Schritte
- <nächster Schritt>
## Offene Fragen
<offene Fragen, oder leer>
## Wichtige Pfade
- <Datei oder Ordner>

Schreibe nur diese eine Datei. Danach kannst du weiterarbeiten oder aufhören."

if [ "$event" = UserPromptSubmit ]; then
	printf '%s\n' "$request"
	exit 0
fi
printf '%s\n' "$request" >&2
exit 2
