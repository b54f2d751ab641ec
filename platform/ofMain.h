#pragma once
// Everything the platform layer offers, in one include.

// Core: logging, events, threads, time
#include "ofEvents.h"
#include "ofExit.h"
#include "ofLog.h"
#include "ofThread.h"
#include "ofTime.h"
#include "ofUtils.h"

// Files and XML
#include "ofAtomicFile.h"
#include "ofDirectory.h"
#include "ofFile.h"
#include "ofFilePath.h"

// Window and OpenGL
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofGL.h"

// Drawing and GL resources
#include "ofColor.h"
#include "ofFbo.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofMesh.h"
#include "ofPixels.h"
#include "ofPolyline.h"
#include "ofRectangle.h"
#include "ofTexture.h"
#include "ofVec3f.h"

// Media
#include "ofImage.h"
#include "ofVideoPlayer.h"
