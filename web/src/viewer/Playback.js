// Plays replay.glb's one animation: seeks to a frame (frame k, from 1, is the animation's key
// k - 1, at k / rate seconds as in trace.csv), plays at a speed, pauses.

import * as THREE from 'three';

export class Playback {
  constructor(root, clip) {
    this.mixer = new THREE.AnimationMixer(root);
    this.action = this.mixer.clipAction(clip);
    this.action.play();
    // Every track shares the frame times.
    this.times = clip.tracks[0]?.times ?? new Float32Array([0]);
    this.frameCount = this.times.length;
    this.rate = this.frameCount > 1 ? (this.frameCount - 1) / (this.times[this.frameCount - 1] - this.times[0]) : 90;
    this.time = this.times[0];
    this.speed = 1;
    this.playing = false;
  }

  // The frame shown (1 .. frameCount).
  frame() {
    return Math.min(this.frameCount, Math.max(1, Math.round(this.time * this.rate)));
  }

  seekFrame(frame) {
    const key = Math.min(this.frameCount, Math.max(1, Math.round(frame))) - 1;
    this.seekTime(this.times[key]);
  }

  seekTime(time) {
    this.time = Math.min(this.times[this.frameCount - 1], Math.max(this.times[0], time));
    this.mixer.setTime(this.time);
  }

  // Moves on by `seconds` of wall time while playing; stops at the end.
  advance(seconds) {
    if (!this.playing) {
      return false;
    }
    const end = this.times[this.frameCount - 1];
    this.seekTime(this.time + seconds * this.speed);
    if (this.time >= end) {
      this.playing = false;
    }
    return true;
  }

  toggle() {
    if (!this.playing && this.time >= this.times[this.frameCount - 1]) {
      this.seekTime(this.times[0]);
    }
    this.playing = !this.playing;
  }
}
