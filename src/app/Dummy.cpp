// An empty function: calling it does nothing and changes nothing.
void Dummy() {}
