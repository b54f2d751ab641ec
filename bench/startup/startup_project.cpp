// Writes the project a start-up run loads: COUNT quads into FOLDER/ofxvelmora.xml.
// (The empty project is the one the application writes itself into a data
// folder without a project.)
//
//     bench_startup_project FOLDER COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProjectWriter.h"
#include "ofAppRunner.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT\n", argv[0]);
        return 2;
    }
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    const std::string fileName = std::string(argv[1]) + "/ofxvelmora.xml";
    const int count = std::atoi(argv[2]);
    if (!velmora_bench::writeProject(fileName, count, velmora_bench::ProjectKinds::Quads)) {
        std::fprintf(stderr, "cannot write %s\n", fileName.c_str());
        return 1;
    }
    return 0;
}
