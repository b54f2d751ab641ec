// Printing of ofColor; everything else is inline in the header.
#include "ofColor.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const ofColor& color) {
    return out << "ofColor(" << static_cast<int>(color.r) << ", " << static_cast<int>(color.g) << ", "
               << static_cast<int>(color.b) << ", " << static_cast<int>(color.a) << ")";
}
