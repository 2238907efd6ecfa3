// retinue-limit-edges DIR: writes the scenarios at the edge of each limit into DIR, NAME.keys at
// the limit's value and NAME.past.keys one past it, for the checks that run a host as a program.
#include <cstdio>
#include <fstream>
#include <string>

#include "limit_edges.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: retinue-limit-edges DIR\n");
        return 2;
    }
    for (const limit_edges::Edge& edge : limit_edges::edges)
        for (const bool past : {false, true}) {
            const std::string path = std::string(argv[1]) + "/" + limit_edges::fileName(edge, past);
            std::ofstream file(path, std::ios::binary);
            file << edge.text(past);
            if (!file.flush()) {
                std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
