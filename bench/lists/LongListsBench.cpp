// How the time of reading and writing long lists grows with their length.
// Each case runs at N and at 4N elements; its growth is the time at 4N over
// the time at N, and the figure that counts is that growth over the growth of
// a named reference doing the same job on the same machine in the same run:
// TinyXML on the same document, or, for a document TinyXML would not survive,
// a plain read of the same file. Linear code grows as its reference does
// (about 1); finding the n-th child by walking from the first, or checking
// each attribute against all earlier ones, grows about 4 times as fast. The
// cases are the shapes the project tests read whole: a document nested too
// deep or with too many attributes (refused by the pre-scan, never parsed), a
// grid of thousands of points, thousands of surface elements, and a list built
// and walked by index.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "BenchSupport.h"
#include "FileContents.h"
#include "FrameTiming.h"
#include "ProjectBenchSetup.h"
#include "ofFilePath.h"
#include "ofxXmlSettings.h"

#include "media/MediaServer.h"
#include "project/SettingsLoader.h"
#include "surfaces/SurfaceManager.h"

using namespace ofx::velmora;

namespace {

/// The work of one side at one size; the input is made beforehand and kept
/// by the closures, so that only the work itself is timed.
struct Sides {
    std::function<void()> ours;
    std::function<void()> reference;
};

/// One shape of document: `make(n)` prepares both sides for n elements.
struct Case {
    const char* name;
    const char* reference;
    int count;
    std::function<Sides(int)> make;
};

struct Timings {
    double ours;
    double reference;
};

// Milliseconds of one call of `work`: calls are repeated for at least 5 ms,
// so that a refusal that reads a few hundred kilobytes and stops is not lost
// in the clock's and the cache's noise.
double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const auto enough = std::chrono::milliseconds(5);
    int calls = 0;
    std::chrono::steady_clock::duration elapsed{};
    do {
        work();
        ++calls;
        elapsed = std::chrono::steady_clock::now() - start;
    } while (elapsed < enough);
    return std::chrono::duration<double, std::milli>(elapsed).count() / calls;
}

// Medians of `runs` turns; which side goes first alternates, so that neither
// always finds the caches warm. Output goes nowhere meanwhile: the loader and
// the surfaces have things to say.
Timings timeBoth(const Sides& sides, int runs) {
    std::vector<double> ours;
    std::vector<double> reference;
    velmora_bench::quietly([&] {
        for (int run = 0; run < runs; ++run) {
            if (run % 2 == 0) ours.push_back(millisecondsOf(sides.ours));
            reference.push_back(millisecondsOf(sides.reference));
            if (run % 2 == 1) ours.push_back(millisecondsOf(sides.ours));
        }
    });
    return {velmora_bench::median(ours), velmora_bench::median(reference)};
}

std::string repeat(const std::string& text, int times) {
    std::string result;
    result.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

std::string point(const std::string& tag, const std::string& x, const std::string& y) {
    return "<" + tag + "><x>" + x + "</x><y>" + y + "</y></" + tag + ">";
}

std::string none() { return "<source><source-type>none</source-type><source-name>none</source-name></source>"; }

/// A grid of `cols` x 1 cells: (cols + 1) x 2 points, as one surface.
std::string longGrid(int cols) {
    const int points = (cols + 1) * 2;
    std::string text = "<surfaces><surface type=\"2\"><vertices>";
    for (int i = 0; i < points; ++i) text += point("vertex", std::to_string(i), std::to_string(i % 7) + ".5");
    text += "</vertices><texCoords>";
    for (int i = 0; i < points; ++i) text += point("texCoord", "0.25", "0.75");
    return text + "</texCoords>" + none() + "<properties><gridCols>" + std::to_string(cols) +
           "</gridCols><gridRows>1</gridRows></properties></surface></surfaces>";
}

/// `count` surface elements, most of a kind that builds nothing; every 50th a triangle.
std::string manyElements(int count) {
    std::string text = "<surfaces>";
    for (int i = 0; i < count; ++i) {
        text += std::string("<surface type=\"") + (i % 50 == 0 ? "0" : "7") + "\"><vertices>" +
                point("vertex", std::to_string(i), "0") + point("vertex", "1", "0") + point("vertex", "0", "1") +
                "</vertices><texCoords>" + point("texCoord", "0", "0") + point("texCoord", "1", "0") +
                point("texCoord", "0", "1") + "</texCoords>" + none() + "</surface>";
    }
    return text + "</surfaces>";
}

std::string withAttributes(int count) {
    std::string text = "<e";
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return text + "/>";
}

/// Writes `text` to `name` in the data folder; returns its absolute path.
std::string store(const std::string& name, const std::string& text) {
    const std::string path = ofToDataPath(name, true);
    velmora_test::writeFile(path, text);
    return path;
}

/// Our reader refusing `text`, against reading the same file whole and
/// counting its '<': TinyXML would not survive these documents, and a refusal
/// is one pass over memory, so a pass over memory is its measure.
Sides refusal(const std::string& label, const std::string& text) {
    const std::string path = store(label + ".xml", text);
    return {[label] {
                ofxXmlSettings xml;
                if (xml.load(label + ".xml")) std::fprintf(stderr, "%s was read, not refused\n", label.c_str());
            },
            [path] {
                const std::string read = velmora_test::readFile(path);
                if (std::count(read.begin(), read.end(), '<') == 0) std::fprintf(stderr, "%s is empty\n", path.c_str());
            }};
}

/// The project loader on `text`, against TinyXML's LoadFile of the same file.
Sides projectLoad(const std::string& label, const std::string& text, SurfaceManager& manager, MediaServer& server) {
    const std::string path = store(label + ".xml", text);
    return {[label, &manager, &server] {
                if (!SettingsLoader::instance()->load(manager, server, label + ".xml"))
                    std::fprintf(stderr, "%s did not load\n", label.c_str());
            },
            [path] {
                TiXmlDocument document;
                document.LoadFile(path.c_str());
            }};
}

/// `count` vertices appended by index, as the project writer does, against
/// TinyXML linking as many elements at the end.
Sides building(int count) {
    return {[count] {
                ofxXmlSettings xml;
                xml.addTag("vertices");
                xml.pushTag("vertices");
                for (int i = 0; i < count; ++i) {
                    xml.pushTag("vertex", xml.addTag("vertex"));
                    xml.addValue("x", static_cast<double>(i));
                    xml.addValue("y", 0.5);
                    xml.popTag();
                }
                xml.popTag();
            },
            [count] {
                TiXmlDocument document;
                auto* vertices = new TiXmlElement("vertices");
                document.LinkEndChild(vertices);
                for (int i = 0; i < count; ++i) {
                    auto* vertex = new TiXmlElement("vertex");
                    vertices->LinkEndChild(vertex);
                    for (const char* axis : {"x", "y"}) {
                        auto* value = new TiXmlElement(axis);
                        value->LinkEndChild(new TiXmlText(axis[0] == 'x' ? std::to_string(i).c_str() : "0.5"));
                        vertex->LinkEndChild(value);
                    }
                }
            }};
}

/// `count` vertices read by index, as the project loader does, against
/// TinyXML going from sibling to sibling. Both documents are parsed beforehand.
Sides walking(int count) {
    std::string text = "<vertices>";
    for (int i = 0; i < count; ++i) text += point("vertex", std::to_string(i), "0.5");
    text += "</vertices>";
    auto ours = std::make_shared<ofxXmlSettings>();
    ours->loadFromBuffer(text);
    auto theirs = std::make_shared<TiXmlDocument>();
    theirs->Parse(text.c_str());
    return {[ours] {
                double sum = 0.0;
                ours->pushTag("vertices");
                const int found = ours->getNumTags("vertex");
                for (int i = 0; i < found; ++i) {
                    if (!ours->tagExists("vertex", i) || !ours->pushTag("vertex", i)) break;
                    sum += ours->getValue("x", -1.0);
                    ours->popTag();
                }
                ours->popTag();
                if (sum < 0.0) std::fprintf(stderr, "a vertex had no x\n");
            },
            [theirs] {
                double sum = 0.0;
                const TiXmlElement* vertices = theirs->FirstChildElement("vertices");
                for (const TiXmlElement* vertex = vertices ? vertices->FirstChildElement("vertex") : nullptr; vertex;
                     vertex = vertex->NextSiblingElement("vertex")) {
                    const TiXmlElement* x = vertex->FirstChildElement("x");
                    sum += x && x->GetText() ? std::atof(x->GetText()) : -1.0;
                }
                if (sum < 0.0) std::fprintf(stderr, "a vertex had no x\n");
            }};
}

} // namespace

int main() {
    velmora_bench::ProjectBenchSetup setup;
    if (!setup.ok()) return 1;
    MediaServer& server = setup.mediaServer();
    SurfaceManager manager;
    manager.setMediaServer(&server);

    const std::vector<Case> cases = {
        // Sizes of megabytes, so that neither size fits in a core's cache
        // and the other does not: the step between the two is no growth.
        {"refuse <a> nested n deep", "file read whole, '<' counted", 1000000,
         [](int n) { return refusal("deep" + std::to_string(n), repeat("<a>", n)); }},
        {"refuse n attributes", "file read whole, '<' counted", 320000,
         [](int n) { return refusal("crowded" + std::to_string(n), withAttributes(n)); }},
        {"load grid of n x 1 cells", "TinyXML: LoadFile, same file", 1250,
         [&](int n) { return projectLoad("grid" + std::to_string(n), longGrid(n), manager, server); }},
        {"load n surface elements", "TinyXML: LoadFile, same file", 1250,
         [&](int n) { return projectLoad("elements" + std::to_string(n), manyElements(n), manager, server); }},
        {"build n vertices by index", "TinyXML: LinkEndChild", 25000, [](int n) { return building(n); }},
        {"walk n vertices by index", "TinyXML: NextSiblingElement", 25000, [](int n) { return walking(n); }},
    };

    const int runs = 7;
    std::printf("files in %s; medians of %d runs, in ms; growth = time at 4n / time at n\n", setup.dataPath().c_str(), runs);
    std::printf("%-27s %7s %9s %9s %7s | %-30s %9s %9s %7s | %8s\n", "case", "n", "ours n", "ours 4n", "growth",
                "reference", "ref n", "ref 4n", "growth", "ours/ref");
    bool allMet = true;
    for (const Case& row : cases) {
        const Timings small = timeBoth(row.make(row.count), runs);
        const Timings large = timeBoth(row.make(4 * row.count), runs);
        const double ours = large.ours / small.ours;
        const double reference = large.reference / small.reference;
        const double relative = ours / reference;
        allMet = allMet && relative <= 1.5;
        std::printf("%-27s %7d %9.2f %9.2f %6.2fx | %-30s %9.2f %9.2f %6.2fx | %7.2f%s\n", row.name, row.count,
                    small.ours, large.ours, ours, row.reference, small.reference, large.reference, reference, relative,
                    relative <= 1.5 ? "" : " !");
        std::fflush(stdout);
    }
    std::printf("goal: ours/ref at most 1.5 in every case (linear as TinyXML is; a walk from the first child "
                "for every index shows about 4).%s\n",
                allMet ? "" : " Rows marked ! miss it.");
    return 0;
}
