#pragma once

// OvControls builds with hidden visibility; only its public classes are exported.
#if defined(OVCONTROLS_BUILD)
#define OVCONTROLS_EXPORT __attribute__((visibility("default")))
#else
#define OVCONTROLS_EXPORT
#endif
