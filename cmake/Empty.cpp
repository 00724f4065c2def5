// Keeps an object library that has no sources yet buildable.
