# N sprites, each with one repeating tween: move right 0.5 s, grow 0.5 s,
# move back 0.5 s, shrink 0.5 s. Prints the mean wall time of a frame after
# a warm-up. --mode=idle builds the same sprites without tweens.
extends SceneTree

const WARMUP := 120
const MEASURED := 600

var n := 1000
var mode := "tween"
var frames := 0
var start_us := 0


func _init():
	for a in OS.get_cmdline_args():
		if a.begins_with("--n="):
			n = int(a.substr(4, -1))
		elif a.begins_with("--mode="):
			mode = a.substr(7, -1)
	for i in range(n):
		var s := Sprite.new()
		var p := Vector2(i % 1000, floor(i / 1000.0))
		s.position = p
		root.add_child(s)
		if mode == "tween":
			var t := Tween.new()
			s.add_child(t)
			var right := p + Vector2(10, 0)
			var big := Vector2(1.2, 1.2)
			t.interpolate_property(s, "position", p, right, 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 0.0)
			t.interpolate_property(s, "scale", Vector2.ONE, big, 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 0.5)
			t.interpolate_property(s, "position", right, p, 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 1.0)
			t.interpolate_property(s, "scale", big, Vector2.ONE, 0.5, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 1.5)
			t.repeat = true
			t.start()


func _idle(_delta):
	frames += 1
	if frames == WARMUP:
		start_us = OS.get_ticks_usec()
	elif frames == WARMUP + MEASURED:
		var per_frame := float(OS.get_ticks_usec() - start_us) / MEASURED
		print("godot n=%d mode=%s us_per_frame=%.1f" % [n, mode, per_frame])
		quit()
		return true
	return false
