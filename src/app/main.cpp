#include "app/app.h"

int main(int argc, char **argv)
{
    App app(argc, argv);
    QStringList documents = App::arguments();
    documents.removeFirst(); // the program itself
    app.startUp(documents);
    return App::exec();
}
