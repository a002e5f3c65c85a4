# Sources of toolkit/tabs/appearances.
