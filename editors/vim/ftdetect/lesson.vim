" Lesson sources of the tutor: *.lesson
autocmd BufRead,BufNewFile *.lesson setfiletype lesson
