#pragma once
// Everything the platform layer offers, in one include.

#include "ofLog.h"
#include "ofEvents.h"
