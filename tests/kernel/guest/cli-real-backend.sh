# Guest script (busybox sh): the unchanged quillora-cli with the real hidapi-hidraw
# backend (no --simulate) against the simulated mouse served through /dev/uhid behind
# its receiver identity. Discovery, the full read, a DPI write, a button write, a macro
# transfer, the firmware check and upgrade from busybox httpd on the loopback, and
# hot-plug seen by `watch`; each result is checked against what the virtual mouse
# recorded or holds.
cli=/bin/quillora-cli
vm=/bin/quillora-virtual-mouse
status=0
fail() { echo "guest: FAIL: $*"; status=1; }
now() { cut -d' ' -f1 /proc/uptime; }

[ -c /dev/uhid ] || { echo "guest: no /dev/uhid"; exit 1; }

# The firmware server: the model's description names it, as a vendor's would.
ip link set lo up
sed -i 's|<firmware url=""/>|<firmware url="http://127.0.0.1:8080"/>|' /app/device/halcyon_pro.xml
grep -q 'url="http://127.0.0.1:8080"' /app/device/halcyon_pro.xml || fail "description not edited"
busybox httpd -p 127.0.0.1:8080 -h /www

# Every run starts from an empty data folder unless it says otherwise, so what `get`
# shows is what the full read found on the mouse.
run() {  # run DATA_DIR ARGS...
  data=$1
  shift
  $cli --app-dir /app --data-dir "$data" --config-dir /tmp/config "$@"
}

mkfifo /tmp/ready
$vm receiver --model-code QH01 --ready /tmp/ready --record /tmp/record.txt --state /tmp/mouse.state \
  --upgrade-image /tmp/upgraded.bin &
vmpid=$!
read -r word nodes < /tmp/ready
echo "guest: virtual mouse $word: $nodes"

echo "guest: discovery and the full read"
t0=$(now)
out=$(run /tmp/d1 --json devices)
echo "$out"
echo "$out" | grep -q '"device_type":101,"name":"[^"]*","device_attr":"halcyon_pro","link":"receiver","online":true' \
  || fail "devices: the receiver's mouse is not online"
echo "guest: devices took $(awk "BEGIN{print $(now) - $t0}") s"
before=$(run /tmp/d1 get dpi_group0_value)
echo "guest: level 0 read as $before"

echo "guest: DPI write"
run /tmp/d1 dpi level 0 1234 || fail "dpi level exit $?"
# Rounded down to the sensor's step of 50 before it is stored and sent.
[ "$(run /tmp/d2 get dpi_group0_value)" = 1200 ] || fail "a fresh read does not give 1200"
grep -q '^out config [0-9]* 00 03 ' /tmp/record.txt || fail "no DPI level report in the record"

echo "guest: button write"
run /tmp/d1 button 2 keyboard --ctrl C || fail "button exit $?"
grep -q '^out config [0-9]* 00 09 ' /tmp/record.txt || fail "no button table report in the record"

echo "guest: macro transfer"
id=$(run /tmp/d1 macro new)
[ -n "$id" ] || fail "macro new printed no id"
before_macro=$(grep -c '^out config [0-9]* 00 08 ' /tmp/record.txt)
run /tmp/d1 button 3 macro "$id" || fail "button macro exit $?"
after_macro=$(grep -c '^out config [0-9]* 00 08 ' /tmp/record.txt)
[ "$after_macro" -gt "$before_macro" ] || fail "no macro report in the record"

echo "guest: firmware check and upgrade"
out=$(run /tmp/d1 --json firmware check)
echo "$out"
echo "$out" | grep -q '"newer":true' || fail "firmware check found nothing newer"
t0=$(now)
run /tmp/d1 firmware upgrade || fail "firmware upgrade exit $?"
echo "guest: firmware upgrade of $(wc -c < /www/image.bin) bytes took $(awk "BEGIN{print $(now) - $t0}") s"
cmp /tmp/upgraded.bin /www/image.bin || fail "the mouse received another image"
echo "guest: upgrade reports: $(grep -c '^out upgrade ' /tmp/record.txt)"

# Every report reached the mouse at its collection's full length: the configuration
# collection's 64 bytes after report ID 0, the upgrade collection's 63 after ID 5.
short=$(grep '^out config ' /tmp/record.txt | grep -vc '^out config 65 00 ')
[ "$short" -eq 0 ] || fail "$short configuration reports not padded to 64 bytes"
short=$(grep '^out upgrade ' /tmp/record.txt | grep -vc '^out upgrade 64 05 ')
[ "$short" -eq 0 ] || fail "$short upgrade reports not 64 bytes with report ID 5"

kill -TERM $vmpid
wait $vmpid

echo "guest: hot-plug seen by watch"
$cli --app-dir /app --data-dir /tmp/d3 --config-dir /tmp/config watch 60 \
  > /tmp/watch.txt 2>/tmp/watch.err &
watchpid=$!
# Arrivals count from the moment the watch says it is on.
waited=0
until grep -q '^watching' /tmp/watch.txt || [ $waited -ge 300 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
grep -q '^watching (hot-plug: kernel)' /tmp/watch.txt || fail "watch did not start on kernel events"
$vm receiver --model-code QH01 --ready /tmp/ready --state /tmp/mouse.state &
vmpid=$!
read -r word nodes < /tmp/ready
waited=0
until grep -q 'connection 101 online (receiver)' /tmp/watch.txt || [ $waited -ge 300 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
grep -q '^arrival 1209:0002 /dev/hidraw' /tmp/watch.txt || fail "watch saw no arrival"
grep -q 'connection 101 online (receiver)' /tmp/watch.txt || fail "the arrival did not bring the mouse online"
kill -TERM $vmpid
wait $vmpid
# A uhid device has no USB interface number: the removal queues nothing, and the next
# exchange finds the mouse gone.
waited=0
until grep -q 'connection 101 offline' /tmp/watch.txt || [ $waited -ge 300 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
grep -q '^removal ' /tmp/watch.txt || fail "watch saw no removal"
grep -q 'connection 101 offline' /tmp/watch.txt || fail "the mouse was not found gone"
kill -TERM $watchpid
wait $watchpid || fail "watch exit $?"
cat /tmp/watch.txt
cat /tmp/watch.err
exit $status
