#include <cstdio>

int main() {
    std::fprintf(stderr, "velmora: the output window is not built yet; nothing to show.\n");
    return 1;
}
