// The menu tests' in-memory overlay store, shared rather than copied.
#include "../menu/mock_overlay_store.cpp"
