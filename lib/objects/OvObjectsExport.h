#pragma once

// OvObjects builds with hidden visibility; only its public classes are exported.
#if defined(OVOBJECTS_BUILD)
#define OVOBJECTS_EXPORT __attribute__((visibility("default")))
#else
#define OVOBJECTS_EXPORT
#endif
