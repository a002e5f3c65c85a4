# Sources of toolkit/tabs/paint.
