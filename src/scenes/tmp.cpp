// Does nothing: it takes no arguments and has an empty body.
void PlaceholderToRemove() {}
