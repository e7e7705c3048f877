// The main function of a layer's test executable: runs the test named by the
// name the executable was started under (argv[0], a hard link per test).
#include "tests/support/TestMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, TestMain::Program> &programs()
{
    static std::map<std::string, TestMain::Program> all;
    return all;
}

std::string baseName(const char *path)
{
    std::string name(path);
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    return name;
}

}

bool TestMain::add(const char *sourceFile, Program program)
{
    std::string name = baseName(sourceFile);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    if (!programs().emplace(name, program).second) {
        std::fprintf(stderr, "Two tests are called \"%s\"\n", name.c_str());
        std::abort();
    }
    return true;
}

int main(int argc, char **argv)
{
    const std::string name = baseName(argc > 0 ? argv[0] : "");
    if (const auto found = programs().find(name); found != programs().end())
        return found->second(argc, argv);
    std::fprintf(stderr, "No test is called \"%s\"; this program runs the tests:\n", name.c_str());
    for (const auto &[test, program] : programs())
        std::fprintf(stderr, "  %s\n", test.c_str());
    return 2;
}
