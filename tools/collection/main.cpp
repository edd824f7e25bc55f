// vexal-collection FOLDER [BANKS [SINGLES]]: writes a synthetic collection of D50 files for
// trying out and measuring the library, and prints its figures.

#include "tools/collection/synthetic_collection.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::cerr << "Usage: vexal-collection FOLDER [BANKS [SINGLES]]\n";
        return 2;
    }
    CollectionSettings settings;
    try {
        if (argc > 2) {
            settings.banks = std::stoul(argv[2]);
        }
        if (argc > 3) {
            settings.singles = std::stoul(argv[3]);
        }
        const CollectionFigures figures = WriteCollection(argv[1], settings);
        std::cout << "files\t" << figures.files << "\npatches\t" << figures.patches << "\nunique\t"
                  << figures.unique << "\ndamaged\t" << figures.damaged << '\n';
    } catch (const std::exception& error) {
        std::cerr << "vexal-collection: " << error.what() << '\n';
        return 3;
    }
    return 0;
}
