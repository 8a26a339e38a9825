// The one source of the precompiled test headers target.
