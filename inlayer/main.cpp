#include "inlayer.h"

int main(int argc, char** argv) { return inlayer_main(argc, argv); }
