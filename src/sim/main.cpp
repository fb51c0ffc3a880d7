// Headless runner; grows into the simulator.
#include <cstdio>
int main()
{
    std::puts("brickfield-sim: nothing to run yet");
    return 0;
}
