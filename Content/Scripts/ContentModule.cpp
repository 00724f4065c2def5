// The sample project's script classes and assets, written in C++, live beside this file.
