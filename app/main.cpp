#include "app/vexal_main.h"

int main(int argc, char** argv) {
    return RunVexal(argc, argv);
}
