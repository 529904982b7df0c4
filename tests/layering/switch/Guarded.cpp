// A test file that compiles to nothing without a switch nobody defines.
#if TOVRA_PHYSICS_AVAILABLE
int guarded = 1;
#endif
