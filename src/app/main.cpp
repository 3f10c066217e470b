/*
 * Loads the lithology list before opening any window, and exits with failure without it.
 */
#include "app/app.h"

#include <cstdlib>

int main(int argc, char **argv)
{
    App app(argc, argv);
    if (!App::readBuiltInLithologies())
        return EXIT_FAILURE;
    QStringList documents = App::arguments();
    documents.removeFirst(); // the program itself
    app.startUp(documents);
    return App::exec();
}
