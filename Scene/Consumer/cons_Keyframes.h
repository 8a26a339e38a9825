// Piecewise-linear keyframe curves of the front end, also used by battle drawing for
// envelopes: a value at frame 0 and up to four (frame, value) keys after it.
#pragma once

// The curve's value at x. Keys whose frame is below 1 are dropped from the end (the curve
// ends at the last key with a frame of 1 or more); x is clamped to 0..that key's frame.
float InterpolateKeyframes(float x, float v0, float f1, float v1, float f2, float v2, float f3, float v3, float f4,
                           float v4);
