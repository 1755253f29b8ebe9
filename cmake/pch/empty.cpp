// Carries the shared precompiled header of its kind; it holds no code.
