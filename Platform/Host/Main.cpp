// The `ostravine` command.
#include "Platform/Core/CoreMinimal.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0)
    {
        std::printf("ostravine: no level can be played yet.\n");
        return 0;
    }
    std::fprintf(stderr, "usage: ostravine play [LEVEL] [options]\n");
    return 2;
}
