/*
 * Hands the command line to runLanternQuill and returns its exit code.
 */
#include "shell/app_launch.h"

int main(int argc, char *argv[])
{
    return runLanternQuill(argc, argv);
}
