#pragma once
// The GUI controls in one include.

#include "ofParameter.h"
#include "ofxBaseGui.h"
#include "ofxGuiGroup.h"
#include "ofxToggle.h"
