// A game file that reaches into the engine's private renderer header: refused.
#include "platform/renderer_impl.h"
