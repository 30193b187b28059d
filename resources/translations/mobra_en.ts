<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>FontStyle</name>
    <message>
        <source>標準</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>太字</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>太字 斜体</source>
        <translation>Bold Italic</translation>
    </message>
</context>
<context>
    <name>Mobra</name>
    <message>
        <source>ピクチャー選択</source>
        <translation>Select Picture</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>一番手前に</source>
        <translation>Bring to Front</translation>
    </message>
    <message>
        <source>一番後ろに</source>
        <translation>Send to Back</translation>
    </message>
    <message>
        <source>四角</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>角丸</source>
        <translation>Rounded</translation>
    </message>
    <message>
        <source>丸</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>ハート</source>
        <translation>Heart</translation>
    </message>
    <message>
        <source>ピクチャー回転</source>
        <translation>Rotate Picture</translation>
    </message>
    <message>
        <source>ピクチャー効果</source>
        <translation>Picture Effect</translation>
    </message>
    <message>
        <source>ペイント</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>枠なし</source>
        <translation>No Frame</translation>
    </message>
    <message>
        <source>細枠</source>
        <translation>Thin Frame</translation>
    </message>
    <message>
        <source>中太枠</source>
        <translation>Medium Frame</translation>
    </message>
    <message>
        <source>太枠</source>
        <translation>Thick Frame</translation>
    </message>
    <message>
        <source>キャプション入力</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>アニメーション設定</source>
        <translation>Animation Settings</translation>
    </message>
    <message>
        <source>ズーム設定</source>
        <translation>Zoom Settings</translation>
    </message>
    <message>
        <source>台紙設定</source>
        <translation>Mount Settings</translation>
    </message>
    <message>
        <source>モブラ</source>
        <translation>Mobra</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>ブラウザで開く</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;Fﾌ)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規作成(&amp;Nｼ)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>開く(&amp;Oﾋ)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>上書き保存(&amp;Sｳ)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;Aﾅ)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>印刷(&amp;Pｲ)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>印刷プレビュー(&amp;Vﾌ)</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>プリンタの設定(&amp;Rｾ)...</source>
        <translation>P&amp;rinter Setup...</translation>
    </message>
    <message>
        <source>環境設定(&amp;Fｶ)...</source>
        <translation>Pre&amp;ferences...</translation>
    </message>
    <message>
        <source>終了(&amp;Xﾘ)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ページ(&amp;Pﾍ)</source>
        <translation>&amp;Page</translation>
    </message>
    <message>
        <source>前ページ(&amp;Bﾏ)</source>
        <translation>&amp;Previous Page</translation>
    </message>
    <message>
        <source>次ページ(&amp;Fﾂ)</source>
        <translation>&amp;Next Page</translation>
    </message>
    <message>
        <source>先頭ページ(&amp;Tｾ)</source>
        <translation>&amp;First Page</translation>
    </message>
    <message>
        <source>最終ページ(&amp;Eｻ)</source>
        <translation>&amp;Last Page</translation>
    </message>
    <message>
        <source>指定ページ(&amp;Jｼ)...</source>
        <translation>&amp;Go to Page...</translation>
    </message>
    <message>
        <source>新規ページ(&amp;Nｼ)</source>
        <translation>Ne&amp;w Page</translation>
    </message>
    <message>
        <source>ページ挿入(&amp;Iｿ)</source>
        <translation>&amp;Insert Page</translation>
    </message>
    <message>
        <source>ページ複製(&amp;Cﾌ)</source>
        <translation>Dupli&amp;cate Page</translation>
    </message>
    <message>
        <source>ページ削除(&amp;Dｻ)</source>
        <translation>&amp;Delete Page</translation>
    </message>
    <message>
        <source>ｴﾌｪｸﾄ(&amp;Cｿ)</source>
        <translation>Effe&amp;cts</translation>
    </message>
    <message>
        <source>サウンド設定(&amp;Sﾄ)...</source>
        <translation>&amp;Sound Settings...</translation>
    </message>
    <message>
        <source>改ページ効果設定(&amp;Eｲ)...</source>
        <translation>Page-Turn &amp;Effect Settings...</translation>
    </message>
    <message>
        <source>動作ﾓｰﾄﾞ(&amp;Mﾓ)</source>
        <translation>&amp;Mode</translation>
    </message>
    <message>
        <source>アニメーション(&amp;Aﾁ)</source>
        <translation>&amp;Animation</translation>
    </message>
    <message>
        <source>ズーム(&amp;Zﾂ)</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>サウンド(&amp;Sｻ)</source>
        <translation>&amp;Sound</translation>
    </message>
    <message>
        <source>改ページ効果(&amp;Eｴ)</source>
        <translation>Page-Turn &amp;Effects</translation>
    </message>
    <message>
        <source>自動再生(&amp;Rｽ)</source>
        <translation>Auto&amp;play</translation>
    </message>
    <message>
        <source>表示(&amp;Vﾋ)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Velkon(&amp;Pｾ)</source>
        <translation>Velkon &amp;Pictures</translation>
    </message>
    <message>
        <source>ビットマップ(&amp;Bｺ)</source>
        <translation>&amp;Bitmaps</translation>
    </message>
    <message>
        <source>目次(&amp;Cｿ)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>すべてを閉じる</source>
        <translation>Close All</translation>
    </message>
    <message>
        <source>標準ツール(&amp;Sｽ)</source>
        <translation>&amp;Standard Toolbar</translation>
    </message>
    <message>
        <source>編集ツール(&amp;Tﾂ)</source>
        <translation>Editing &amp;Toolbar</translation>
    </message>
    <message>
        <source>情報(&amp;Iｼ)</source>
        <translation>Status B&amp;ar</translation>
    </message>
    <message>
        <source>大きいアイコン</source>
        <translation>Large Icons</translation>
    </message>
    <message>
        <source>編集ﾂｰﾙ(&amp;Tｶ)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>元に戻す(&amp;Uﾓ)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;Rﾔ)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>ピクチャー枠形状</source>
        <translation>Frame Shape</translation>
    </message>
    <message>
        <source>枠の太さ</source>
        <translation>Frame Width</translation>
    </message>
    <message>
        <source>色の設定...</source>
        <translation>Color Settings...</translation>
    </message>
    <message>
        <source>台紙設定...</source>
        <translation>Mount Settings...</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;Hｸ)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>キーワードで検索(&amp;Sﾄ)...</source>
        <translation>&amp;Search by Keyword...</translation>
    </message>
    <message>
        <source>ヘルプの使い方(&amp;Hｸ)</source>
        <translation>&amp;How to Use Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;Iﾆ)...</source>
        <translation>&amp;About Mobra...</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Editing</translation>
    </message>
    <message>
        <source>キャプション設定</source>
        <translation>Caption Settings</translation>
    </message>
    <message>
        <source>イベント</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>キャプション</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ選択...</source>
        <translation>Font...</translation>
    </message>
    <message>
        <source>文字色</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background Color</translation>
    </message>
    <message>
        <source>背景色をつける</source>
        <translation>Fill the background</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>エフェクト</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>カラー(&amp;Cｶ)</source>
        <translation>&amp;Color</translation>
    </message>
    <message>
        <source>モノクロ(&amp;Mﾓ)</source>
        <translation>&amp;Monochrome</translation>
    </message>
    <message>
        <source>セピア(&amp;Sｾ)</source>
        <translation>&amp;Sepia</translation>
    </message>
    <message>
        <source>再生速度</source>
        <translation>Playback Speed</translation>
    </message>
    <message>
        <source>速い(&amp;Fﾊ)</source>
        <translation>&amp;Fast</translation>
    </message>
    <message>
        <source>普通(&amp;Nﾌ)</source>
        <translation>&amp;Normal</translation>
    </message>
    <message>
        <source>遅い(&amp;Sｵ)</source>
        <translation>&amp;Slow</translation>
    </message>
    <message>
        <source>ズーム速度</source>
        <translation>Zoom Speed</translation>
    </message>
    <message>
        <source>改ページ効果</source>
        <translation>Page-Turn Effect</translation>
    </message>
    <message>
        <source>効果</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>効果なし(&amp;Nﾅ)</source>
        <translation>&amp;None</translation>
    </message>
    <message>
        <source>左から描き直す(&amp;Lﾋ)</source>
        <translation>Redraw from the &amp;Left</translation>
    </message>
    <message>
        <source>右から描き直す(&amp;Rﾐ)</source>
        <translation>Redraw from the &amp;Right</translation>
    </message>
    <message>
        <source>左から消して浮かび上がる(&amp;Eﾀ)</source>
        <translation>Clear from the Left, Then &amp;Emerge</translation>
    </message>
    <message>
        <source>右から消して浮かび上がる(&amp;Iｷ)</source>
        <translation>Clear from the R&amp;ight, Then Emerge</translation>
    </message>
    <message>
        <source>フェイドイン(&amp;Fﾌ)</source>
        <translation>&amp;Fade In</translation>
    </message>
    <message>
        <source>フォント選択</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>文字飾り</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>取り消し線(&amp;K)</source>
        <translation>Stri&amp;keout</translation>
    </message>
    <message>
        <source>下線(&amp;U)</source>
        <translation>&amp;Underline</translation>
    </message>
    <message>
        <source>ｻﾝﾌﾟﾙ</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>フォント名(&amp;F):</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>スタイル(&amp;Y):</source>
        <translation>Font st&amp;yle:</translation>
    </message>
    <message>
        <source>サイズ(&amp;S):</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source>書体の種類(&amp;R):</source>
        <translation>Sc&amp;ript:</translation>
    </message>
    <message>
        <source>指定ページ</source>
        <translation>Go to Page</translation>
    </message>
    <message>
        <source>ページ番号(&amp;Pﾍ):</source>
        <translation>&amp;Page number:</translation>
    </message>
    <message>
        <source>台紙の設定</source>
        <translation>Mount Settings</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>再試行(&amp;R)</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>復元する(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>破棄する(&amp;D)</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>後で(&amp;L)</source>
        <translation>&amp;Later</translation>
    </message>
    <message>
        <source>ページの編集</source>
        <translation>Page Edit</translation>
    </message>
    <message>
        <source>新規ページ</source>
        <translation>New Page</translation>
    </message>
    <message>
        <source>ページ挿入</source>
        <translation>Insert Page</translation>
    </message>
    <message>
        <source>ページ複製</source>
        <translation>Duplicate Page</translation>
    </message>
    <message>
        <source>ページ削除</source>
        <translation>Delete Page</translation>
    </message>
    <message>
        <source>ページの移動</source>
        <translation>Move Page</translation>
    </message>
    <message>
        <source>改ページ効果設定</source>
        <translation>Page-Turn Effect Settings</translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <translation> </translation>
    </message>
    <message>
        <source>サウンドの設定</source>
        <translation>Sound Settings</translation>
    </message>
    <message>
        <source>サウンドファイル名(&amp;Nｹ)</source>
        <translation>Sound file &amp;name</translation>
    </message>
    <message>
        <source>サウンドをつける(&amp;Sｻ)</source>
        <translation>Play a &amp;sound</translation>
    </message>
    <message>
        <source>くり返し再生をする(&amp;Lｸ)</source>
        <translation>&amp;Loop the sound</translation>
    </message>
    <message>
        <source>参照(&amp;Bｾ)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>サウンドファイルの選択</source>
        <translation>Choose a Sound File</translation>
    </message>
    <message>
        <source>サウンド (*.wav)</source>
        <translation>Sound (*.wav)</translation>
    </message>
    <message>
        <source>サウンド設定</source>
        <translation>Sound Settings</translation>
    </message>
    <message>
        <source>PDFに書き出し(&amp;Eﾋﾟ)...</source>
        <translation>&amp;Export as PDF...</translation>
    </message>
    <message>
        <source>編集時に読込むVelkonの最大解像度を指定します。</source>
        <translation>The largest resolution of Velkon pictures read while editing.</translation>
    </message>
    <message>
        <source>解像度が低いほど読込みが速くなります。</source>
        <translation>The lower the resolution, the faster pictures are read.</translation>
    </message>
    <message>
        <source>サウンド・ビットマップファイルが格納されているフォルダを指定します。</source>
        <translation>The folders that hold the sound and bitmap files.</translation>
    </message>
    <message>
        <source>サウンド</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>ビットマップ</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>自動再生時の時間調整を行います。</source>
        <translation>The waits of automatic playback.</translation>
    </message>
    <message>
        <source>次のページまで</source>
        <translation>Until the next page</translation>
    </message>
    <message>
        <source>アニメーション開始まで</source>
        <translation>Until animations start</translation>
    </message>
    <message>
        <source>ズーム開始まで</source>
        <translation>Until zooms start</translation>
    </message>
    <message>
        <source>(単位/秒)</source>
        <translation>(seconds)</translation>
    </message>
    <message>
        <source> 640×480ピクセル</source>
        <translation> 640×480 pixels</translation>
    </message>
    <message>
        <source> 800×600ピクセル</source>
        <translation> 800×600 pixels</translation>
    </message>
    <message>
        <source>1024×768ピクセル</source>
        <translation>1024×768 pixels</translation>
    </message>
    <message>
        <source>任意サイズ</source>
        <translation>Custom size</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>自動再生</source>
        <translation>Autoplay</translation>
    </message>
    <message>
        <source>編集サイズ</source>
        <translation>Editing Size</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>印刷プレビュー</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>プリンタの設定</source>
        <translation>Printer Setup</translation>
    </message>
    <message>
        <source>環境設定</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>ビットマップ (%1)</source>
        <translation>Bitmaps (%1)</translation>
    </message>
    <message>
        <source>目次 (全%1ページ)</source>
        <translation>Contents (%1 pages)</translation>
    </message>
    <message>
        <source>効果なし</source>
        <translation>No effect</translation>
    </message>
    <message>
        <source>左から描き直す</source>
        <translation>Redraw left</translation>
    </message>
    <message>
        <source>右から描き直す</source>
        <translation>Redraw right</translation>
    </message>
    <message>
        <source>左から消して浮上</source>
        <translation>Rise left</translation>
    </message>
    <message>
        <source>右から消して浮上</source>
        <translation>Rise right</translation>
    </message>
    <message>
        <source>フェイドイン</source>
        <translation>Fade in</translation>
    </message>
    <message>
        <source>ページ効果設定</source>
        <translation>Page Effect Settings</translation>
    </message>
    <message>
        <source>ストップ</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>画像のドロップ</source>
        <translation>Drop Images</translation>
    </message>
    <message>
        <source>（なし）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>最近のディスク(&amp;Uｻ)</source>
        <translation>Recent Dis&amp;cs</translation>
    </message>
    <message>
        <source>写真から新しいアルバム(&amp;Lｼ)...</source>
        <translation>New A&amp;lbum from Photos...</translation>
    </message>
    <message>
        <source>写真からディスクを作る(&amp;Mｼ)...</source>
        <translation>&amp;Make Disc from Photos...</translation>
    </message>
    <message>
        <source>ディスクを開く(&amp;Dﾃﾞ)...</source>
        <translation>Open &amp;Disc Folder...</translation>
    </message>
    <message>
        <source>ディスクに写真を追加(&amp;Hﾃﾞ)...</source>
        <translation>Add P&amp;hotos to Disc...</translation>
    </message>
    <message>
        <source>ディスクに写真を追加</source>
        <translation>Add Photos to Disc</translation>
    </message>
    <message>
        <source>写真から新しいアルバム</source>
        <translation>New Album from Photos</translation>
    </message>
    <message>
        <source>写真からディスクを作る</source>
        <translation>Make Disc from Photos</translation>
    </message>
    <message>
        <source>写真のフォルダ(&amp;Pｼ):</source>
        <translation>&amp;Photo folder:</translation>
    </message>
    <message>
        <source>参照(&amp;Bｻ)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>サブフォルダの写真も含める(&amp;Sｻ)</source>
        <translation>Include photos in &amp;subfolders</translation>
    </message>
    <message>
        <source>ディスクのフォルダ(&amp;Dﾃ):</source>
        <translation>&amp;Disc folder:</translation>
    </message>
    <message>
        <source>参照(&amp;Rｻ)...</source>
        <translation>B&amp;rowse...</translation>
    </message>
    <message>
        <source>写真のフォルダ</source>
        <translation>Photo Folder</translation>
    </message>
    <message>
        <source>ディスクのフォルダ</source>
        <translation>Disc Folder</translation>
    </message>
    <message>
        <source>約 %1 秒</source>
        <translation>about %1 s</translation>
    </message>
    <message>
        <source>約 %1 分 %2 秒</source>
        <translation>about %1 min %2 s</translation>
    </message>
    <message>
        <source>約 %1 時間 %2 分</source>
        <translation>about %1 h %2 min</translation>
    </message>
    <message>
        <source>写真 %1 / %2</source>
        <translation>Photo %1 of %2</translation>
    </message>
    <message>
        <source>残り時間: %1</source>
        <translation>Time left: %1</translation>
    </message>
    <message>
        <source>写真からディスクを作っています...</source>
        <translation>Making a disc from the photos...</translation>
    </message>
    <message>
        <source>ディスクを開く</source>
        <translation>Open Disc Folder</translation>
    </message>
    <message>
        <source>ディスクに写真を加えています...</source>
        <translation>Adding the photos to the disc...</translation>
    </message>
    <message>
        <source>切り取り</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>切り取り(&amp;Tｷ)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;Cｺ)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;Pﾊ)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>ビデオとして書き出す...</source>
        <translation>Export as Video...</translation>
    </message>
    <message>
        <source>ビデオとして書き出す</source>
        <translation>Export as Video</translation>
    </message>
    <message>
        <source>720p (1280×720)</source>
        <translation>720p (1280×720)</translation>
    </message>
    <message>
        <source>1080p (1920×1080)</source>
        <translation>1080p (1920×1080)</translation>
    </message>
    <message>
        <source>4K (3840×2160)</source>
        <translation>4K (3840×2160)</translation>
    </message>
    <message>
        <source>ページの大きさ (%1×%2)</source>
        <translation>The page&apos;s own size (%1×%2)</translation>
    </message>
    <message>
        <source>高画質 (ファイルが大きい)</source>
        <translation>High (a larger file)</translation>
    </message>
    <message>
        <source>小さいファイル</source>
        <translation>Small file</translation>
    </message>
    <message>
        <source>大きさ:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>コマ数 (毎秒):</source>
        <translation>Frames per second:</translation>
    </message>
    <message>
        <source>画質:</source>
        <translation>Quality:</translation>
    </message>
    <message>
        <source>ビデオを書き出しています...</source>
        <translation>Writing the video...</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>取り消しています...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>ビデオを書き出しています... %1 / 約 %2</source>
        <translation>Writing the video... %1 of about %2</translation>
    </message>
    <message>
        <source>残り時間: 約 %1</source>
        <translation>Time left: about %1</translation>
    </message>
    <message>
        <source>ビデオを書き出しました: %1</source>
        <translation>The video was written: %1</translation>
    </message>
    <message>
        <source>ビデオを書き出せませんでした。ファイルは作られていません。</source>
        <translation>The video could not be written. No file was made.</translation>
    </message>
    <message>
        <source>MP4 ビデオ (*.mp4)</source>
        <translation>MP4 video (*.mp4)</translation>
    </message>
    <message>
        <source>WebM ビデオ (*.webm)</source>
        <translation>WebM video (*.webm)</translation>
    </message>
    <message>
        <source>この設定では書き出せません。</source>
        <translation>A video cannot be written with these settings.</translation>
    </message>
    <message>
        <source>イメージディスク (%1) が見つかりません: そのピクチャーは空の枠で書き出されます</source>
        <translation>The image disc (%1) was not found: its pictures are written as empty frames</translation>
    </message>
    <message>
        <source>ディスクのピクチャー %1 が読めません: 空の枠で書き出されます</source>
        <translation>Disc picture %1 cannot be read: it is written as an empty frame</translation>
    </message>
    <message>
        <source>ビットマップ %1 が読めません: 空の枠で書き出されます</source>
        <translation>Bitmap %1 cannot be read: it is written as an empty frame</translation>
    </message>
    <message>
        <source>サウンド %1 が読めません: そこは無音です</source>
        <translation>Sound %1 cannot be read: silence there</translation>
    </message>
    <message>
        <source>ページ %1: </source>
        <translation>Page %1: </translation>
    </message>
    <message>
        <source>ビデオを書き出しています。
書き出しをやめて終了しますか？</source>
        <translation>A video is being exported.
Stop the export and quit?</translation>
    </message>
    <message>
        <source>参照...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>サウンドファイルのフォルダの選択</source>
        <translation>Choose the Folder of the Sound Files</translation>
    </message>
    <message>
        <source>ビットマップファイルのフォルダの選択</source>
        <translation>Choose the Folder of the Bitmap Files</translation>
    </message>
    <message>
        <source> [読み取り専用]</source>
        <translation> [read-only]</translation>
    </message>
    <message>
        <source>読み取り専用で開く(&amp;R)</source>
        <translation>Open &amp;Read-Only</translation>
    </message>
    <message>
        <source>かまわず開く(&amp;O)</source>
        <translation>&amp;Open Anyway</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>上書きする(&amp;O)</source>
        <translation>&amp;Overwrite</translation>
    </message>
    <message>
        <source>ファイルを読めません</source>
        <translation>The file cannot be read</translation>
    </message>
    <message>
        <source>写真の形式ではありません</source>
        <translation>Not a picture format Mobra reads</translation>
    </message>
    <message>
        <source>ファイルが壊れているか、途中で切れています</source>
        <translation>The file is damaged or cut short</translation>
    </message>
    <message>
        <source>画像が大きすぎます</source>
        <translation>The picture is too large</translation>
    </message>
    <message>
        <source>この種類の画像は読めません</source>
        <translation>This kind of picture cannot be read</translation>
    </message>
    <message>
        <source>メモリが不足しています</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>WAVE 形式のファイルではありません</source>
        <translation>Not a WAV file</translation>
    </message>
    <message>
        <source>音声の形式の情報が壊れています</source>
        <translation>The sound&apos;s format chunk is damaged</translation>
    </message>
    <message>
        <source>圧縮された音声は再生できません</source>
        <translation>Compressed sound cannot be played</translation>
    </message>
    <message>
        <source>A-law の音声は再生できません</source>
        <translation>A-law sound cannot be played</translation>
    </message>
    <message>
        <source>μ-law の音声は再生できません</source>
        <translation>μ-law sound cannot be played</translation>
    </message>
    <message>
        <source>ADPCM の音声は再生できません</source>
        <translation>ADPCM sound cannot be played</translation>
    </message>
    <message>
        <source>モノラルとステレオの音声だけが再生できます</source>
        <translation>Only mono and stereo sounds can be played</translation>
    </message>
    <message>
        <source>サンプリング周波数が範囲外です</source>
        <translation>The sample rate is out of range</translation>
    </message>
    <message>
        <source>このビット数の音声は再生できません</source>
        <translation>Samples of this bit depth cannot be played</translation>
    </message>
    <message>
        <source>音声のデータがありません</source>
        <translation>The file holds no sound</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>メモリ不足です。起動できません。</source>
        <comment>2000</comment>
        <translation>Not enough memory. Mobra cannot start.</translation>
    </message>
    <message>
        <source>メモリが不足しています。
編集中のアルバムの消失を防ぐため終了してください</source>
        <comment>2001</comment>
        <translation>Memory is running low.
Quit so that the album being edited is not lost.</translation>
    </message>
    <message>
        <source>ヴェルコンをセットしてください。</source>
        <comment>2006</comment>
        <translation>Please insert the Velkon disc.</translation>
    </message>
    <message>
        <source>使用中のヴェルコンが変更されています。イメージを読みなおしますか？
「いいえ」を選択する場合は元のヴェルコンをセットしてください。</source>
        <comment>2007</comment>
        <translation>The Velkon disc in use has been changed. Read its images again?
If you choose &quot;No&quot;, put the original Velkon disc back.</translation>
    </message>
    <message>
        <source>元のヴェルコンをセットしてください</source>
        <comment>2008</comment>
        <translation>Please put the original Velkon disc back</translation>
    </message>
    <message>
        <source>アルバムを作成した時と違うVelkonがセットされています。
このまま続行するか、Velkonを入れ替えてください。</source>
        <comment>2014</comment>
        <translation>The Velkon disc inserted is not the one the album was made with.
Continue as it is, or change the Velkon disc.</translation>
    </message>
    <message>
        <source>アルバムファイルではありません。</source>
        <comment>2017</comment>
        <translation>This is not an album file.</translation>
    </message>
    <message>
        <source>アルバムファイルを読み込めません</source>
        <comment>2018</comment>
        <translation>The album file cannot be read</translation>
    </message>
    <message>
        <source>作成できるページは</source>
        <comment>2019</comment>
        <translation>An album can have at most </translation>
    </message>
    <message>
        <source>ページです。</source>
        <comment>2020</comment>
        <translation> pages.</translation>
    </message>
    <message>
        <source>１ページ内に配置できるピクチャーは</source>
        <comment>2021</comment>
        <translation>A page can hold at most </translation>
    </message>
    <message>
        <source>枚です。</source>
        <comment>2022</comment>
        <translation> pictures.</translation>
    </message>
    <message>
        <source>１ページ内に配置できるキャプションは</source>
        <comment>2023</comment>
        <translation>A page can hold at most </translation>
    </message>
    <message>
        <source>個です。</source>
        <comment>2024</comment>
        <translation> captions.</translation>
    </message>
    <message>
        <source>このページを削除してよろしいですか？</source>
        <comment>2029</comment>
        <translation>Delete this page?</translation>
    </message>
    <message>
        <source>不正なアルバムファイルです。</source>
        <comment>2034</comment>
        <translation>This album file is invalid.</translation>
    </message>
    <message>
        <source>ブラウザでヘルプを開けません。</source>
        <comment>2098</comment>
        <translation>The help cannot be opened in a browser.</translation>
    </message>
    <message>
        <source>ヘルプファイルが見つかりません。</source>
        <comment>2099</comment>
        <translation>The help files cannot be found.</translation>
    </message>
    <message>
        <source>アルバムファイルの保存</source>
        <comment>3000</comment>
        <translation>Save Album File</translation>
    </message>
    <message>
        <source>アルバムファイルの読み込み</source>
        <comment>3001</comment>
        <translation>Open Album File</translation>
    </message>
    <message>
        <source>アルバム (*.alb)|*.alb||</source>
        <comment>3002</comment>
        <translation>Album (*.alb)|*.alb||</translation>
    </message>
    <message>
        <source>アルバムの保存に失敗しました。</source>
        <comment>3003</comment>
        <translation>The album could not be saved.</translation>
    </message>
    <message>
        <source>アルバムの保存に失敗しました。
他のドライブに保存してください。</source>
        <comment>3004</comment>
        <translation>The album could not be saved.
Save it on another drive.</translation>
    </message>
    <message>
        <source>アルバムは変更されています。
変更を保存しますか？</source>
        <comment>3010</comment>
        <translation>The album has been changed.
Save the changes?</translation>
    </message>
    <message>
        <source>ファイル名に使えない文字が含まれています。</source>
        <comment>3011</comment>
        <translation>The file name contains characters that cannot be used.</translation>
    </message>
    <message>
        <source>「%1」はキャプションに使えない文字です。</source>
        <comment>3012</comment>
        <translation>&quot;%1&quot; cannot be used in a caption.</translation>
    </message>
    <message>
        <source>前回、保存されないまま終了したアルバムの編集内容があります。
%1（%2 に自動保存）

復元しますか？</source>
        <comment>3030</comment>
        <translation>An album was left with unsaved changes last time.
%1 (kept at %2)

Restore it?</translation>
    </message>
    <message>
        <source>編集中のアルバムを自動保存できませんでした。
編集は続けられますが、早めに保存してください。</source>
        <comment>3031</comment>
        <translation>The album being edited could not be kept automatically.
You can go on editing, but save soon.</translation>
    </message>
    <message>
        <source>ピクチャーの移動・サイズ変更・トリミングを行います
ピクチャー選択</source>
        <comment>32774</comment>
        <translation>Moves, resizes and trims pictures
Select Picture</translation>
    </message>
    <message>
        <source>ピクチャーを削除します
削除</source>
        <comment>32775</comment>
        <translation>Deletes a picture
Delete</translation>
    </message>
    <message>
        <source>ピクチャーを一番手前に表示します
一番手前に</source>
        <comment>32776</comment>
        <translation>Brings a picture to the front
Bring to Front</translation>
    </message>
    <message>
        <source>ピクチャーを一番後ろに表示します
一番後ろに</source>
        <comment>32777</comment>
        <translation>Sends a picture to the back
Send to Back</translation>
    </message>
    <message>
        <source>ピクチャーの枠を四角にします
ピクチャー枠形状&#x3000;四角</source>
        <comment>32781</comment>
        <translation>Gives the picture a square frame
Frame Shape: Square</translation>
    </message>
    <message>
        <source>ピクチャーの枠を角丸にします
ピクチャー枠形状&#x3000;角丸</source>
        <comment>32782</comment>
        <translation>Gives the picture a rounded frame
Frame Shape: Rounded</translation>
    </message>
    <message>
        <source>ピクチャーの枠を丸にします
ピクチャー枠形状&#x3000;丸</source>
        <comment>32783</comment>
        <translation>Gives the picture a round frame
Frame Shape: Circle</translation>
    </message>
    <message>
        <source>ピクチャーの枠をハートにします
ピクチャー枠形状&#x3000;ハート</source>
        <comment>32784</comment>
        <translation>Gives the picture a heart-shaped frame
Frame Shape: Heart</translation>
    </message>
    <message>
        <source>ピクチャーを９０°回転します
ピクチャー回転</source>
        <comment>32785</comment>
        <translation>Rotates a picture by 90°
Rotate Picture</translation>
    </message>
    <message>
        <source>ピクチャー効果を設定します
ピクチャー効果</source>
        <comment>32786</comment>
        <translation>Sets the picture effect
Picture Effect</translation>
    </message>
    <message>
        <source>ペイントに使う色を設定します
色の設定</source>
        <comment>32787</comment>
        <translation>Sets the color to paint with
Color Settings</translation>
    </message>
    <message>
        <source>枠や台紙にペイントします
ペイント</source>
        <comment>32788</comment>
        <translation>Paints frames and the mount
Paint</translation>
    </message>
    <message>
        <source>ピクチャーの枠幅設定（枠なし）
ピクチャー枠&#x3000;なし</source>
        <comment>32789</comment>
        <translation>Frame width: none
Frame: None</translation>
    </message>
    <message>
        <source>ピクチャーの枠幅設定（細枠）
ピクチャー枠&#x3000;細枠</source>
        <comment>32790</comment>
        <translation>Frame width: thin
Frame: Thin</translation>
    </message>
    <message>
        <source>ピクチャーの枠幅設定（中太枠）
ピクチャー枠&#x3000;中太枠</source>
        <comment>32791</comment>
        <translation>Frame width: medium
Frame: Medium</translation>
    </message>
    <message>
        <source>ピクチャーの枠幅設定（太枠）
ピクチャー枠&#x3000;太枠</source>
        <comment>32792</comment>
        <translation>Frame width: thick
Frame: Thick</translation>
    </message>
    <message>
        <source>Velkonウインドウの表示・非表示を切り替えます
Velkonウインドウ</source>
        <comment>32794</comment>
        <translation>Shows or hides the Velkon window
Velkon Window</translation>
    </message>
    <message>
        <source>キャプション入力・変更を行います
キャプション入力</source>
        <comment>32795</comment>
        <translation>Enters or changes a caption
Caption</translation>
    </message>
    <message>
        <source>アルバムの環境を設定します
環境設定</source>
        <comment>32796</comment>
        <translation>Sets the album&apos;s preferences
Preferences</translation>
    </message>
    <message>
        <source>ページに挿入するサウンドを設定します
サウンド</source>
        <comment>32797</comment>
        <translation>Sets the sound played with the page
Sound</translation>
    </message>
    <message>
        <source>Velkonピクチャーのアニメーション設定
アニメーション設定</source>
        <comment>32798</comment>
        <translation>Animation settings of Velkon pictures
Animation Settings</translation>
    </message>
    <message>
        <source>Velkonピクチャーのアニメーション実行のON/OFF
アニメーションON/OFF</source>
        <comment>32799</comment>
        <translation>Turns the animation of Velkon pictures on or off
Animation On/Off</translation>
    </message>
    <message>
        <source>ピクチャーのズーム設定
ズーム設定</source>
        <comment>32800</comment>
        <translation>Zoom settings of pictures
Zoom Settings</translation>
    </message>
    <message>
        <source>ピクチャーのズーム実行のON/OFF
ズームON/OFF</source>
        <comment>32801</comment>
        <translation>Turns the zoom of pictures on or off
Zoom On/Off</translation>
    </message>
    <message>
        <source>ビットマップウインドウの表示・非表示を切り替えます
ビットマップウインドウ</source>
        <comment>32802</comment>
        <translation>Shows or hides the bitmap window
Bitmap Window</translation>
    </message>
    <message>
        <source>アルバムの改ページ効果を設定します
改ページ効果</source>
        <comment>32804</comment>
        <translation>Sets the album&apos;s page-turn effect
Page-Turn Effect</translation>
    </message>
    <message>
        <source>最後に新しいページを追加します
新規ページ</source>
        <comment>32805</comment>
        <translation>Adds a new page at the end
New Page</translation>
    </message>
    <message>
        <source>現在のページの前に新しいページを挿入します
ページ挿入</source>
        <comment>32809</comment>
        <translation>Inserts a new page before the current page
Insert Page</translation>
    </message>
    <message>
        <source>現在のページを複製します
ページ複製</source>
        <comment>32810</comment>
        <translation>Duplicates the current page
Duplicate Page</translation>
    </message>
    <message>
        <source>現在のページを削除します
ページ削除</source>
        <comment>32811</comment>
        <translation>Deletes the current page
Delete Page</translation>
    </message>
    <message>
        <source>アルバムを自動再生します
自動再生</source>
        <comment>32812</comment>
        <translation>Plays the album automatically
Autoplay</translation>
    </message>
    <message>
        <source>自動再生を終了します
自動再生終了</source>
        <comment>32813</comment>
        <translation>Ends the automatic playback
Stop Autoplay</translation>
    </message>
    <message>
        <source>前のページを表示します
前ページ</source>
        <comment>32814</comment>
        <translation>Shows the previous page
Previous Page</translation>
    </message>
    <message>
        <source>次のページを表示します
次ページ</source>
        <comment>32815</comment>
        <translation>Shows the next page
Next Page</translation>
    </message>
    <message>
        <source>すべてのウインドウを閉じます
すべてを閉じる</source>
        <comment>32816</comment>
        <translation>Closes all windows
Close All</translation>
    </message>
    <message>
        <source>先頭のページを表示します
先頭ページ</source>
        <comment>32817</comment>
        <translation>Shows the first page
First Page</translation>
    </message>
    <message>
        <source>最後のページを表示します
最終ページ</source>
        <comment>32818</comment>
        <translation>Shows the last page
Last Page</translation>
    </message>
    <message>
        <source>指定したページを表示します
指定ページ</source>
        <comment>32819</comment>
        <translation>Shows the page you name
Go to Page</translation>
    </message>
    <message>
        <source>目次ウインドウの表示・非表示を切り替えます
目次ウインドウ</source>
        <comment>32820</comment>
        <translation>Shows or hides the contents window
Contents Window</translation>
    </message>
    <message>
        <source>編集ツールバーの表示・非表示を切り替えます
編集ツール</source>
        <comment>32823</comment>
        <translation>Shows or hides the editing toolbar
Editing Toolbar</translation>
    </message>
    <message>
        <source>ヘルプの目次を表示します
ヘルプ</source>
        <comment>32827</comment>
        <translation>Shows the contents of the help
Help</translation>
    </message>
    <message>
        <source>台紙の模様を変更します
台紙設定</source>
        <comment>32828</comment>
        <translation>Changes the pattern of the mount
Mount Settings</translation>
    </message>
    <message>
        <source>編集時のサウンドのON/OFF
サウンドON/OFF</source>
        <comment>32829</comment>
        <translation>Turns the sound while editing on or off
Sound On/Off</translation>
    </message>
    <message>
        <source>編集時のページエフェクトのON/OFF
ページエフェクトON/OFF</source>
        <comment>32838</comment>
        <translation>Turns the page effects while editing on or off
Page Effects On/Off</translation>
    </message>
    <message>
        <source>ツールバーのアイコンの大きさを切り替えます
大きいアイコン</source>
        <comment>32839</comment>
        <translation>Switches the size of the toolbar icons
Large Icons</translation>
    </message>
    <message>
        <source>プリンタの設定を行います
プリンタの設定</source>
        <comment>32840</comment>
        <translation>Sets up the printer
Printer Setup</translation>
    </message>
    <message>
        <source>直前の操作を取り消します
元に戻す</source>
        <comment>32850</comment>
        <translation>Undoes the last action
Undo</translation>
    </message>
    <message>
        <source>取り消した操作をやり直します
やり直し</source>
        <comment>32851</comment>
        <translation>Redoes the undone action
Redo</translation>
    </message>
    <message>
        <source>新しいアルバムを作成します
新規作成</source>
        <comment>57600</comment>
        <translation>Creates a new album
New</translation>
    </message>
    <message>
        <source>既存のアルバムを開きます
開く</source>
        <comment>57601</comment>
        <translation>Opens an existing album
Open</translation>
    </message>
    <message>
        <source>アルバムを上書き保存します
上書き保存</source>
        <comment>57603</comment>
        <translation>Saves the album
Save</translation>
    </message>
    <message>
        <source>アルバムに名前を付けて保存します
名前を付けて保存</source>
        <comment>57604</comment>
        <translation>Saves the album under a new name
Save As</translation>
    </message>
    <message>
        <source>簡易印刷
印刷</source>
        <comment>57607</comment>
        <translation>Quick print
Print</translation>
    </message>
    <message>
        <source>印刷プレビュー
印刷プレビュー</source>
        <comment>57609</comment>
        <translation>Print preview
Print Preview</translation>
    </message>
    <message>
        <source>全</source>
        <comment>57617</comment>
        <translation>All</translation>
    </message>
    <message>
        <source>プログラムの情報を表示します
バージョン情報</source>
        <comment>57664</comment>
        <translation>Shows information about the program
About</translation>
    </message>
    <message>
        <source>モブラを終了します
終了</source>
        <comment>57665</comment>
        <translation>Quits Mobra
Exit</translation>
    </message>
    <message>
        <source>キーワードでヘルプを検索します
キーワードで検索</source>
        <comment>57666</comment>
        <translation>Searches the help by keyword
Search by Keyword</translation>
    </message>
    <message>
        <source>ヘルプの使い方を表示します
ヘルプの使い方</source>
        <comment>57668</comment>
        <translation>Shows how to use the help
How to Use Help</translation>
    </message>
    <message>
        <source>効果なし</source>
        <comment>58000</comment>
        <translation>No effect</translation>
    </message>
    <message>
        <source>左から描き直す</source>
        <comment>58001</comment>
        <translation>Redraw from the left</translation>
    </message>
    <message>
        <source>右から描き直す</source>
        <comment>58002</comment>
        <translation>Redraw from the right</translation>
    </message>
    <message>
        <source>左から消して浮上</source>
        <comment>58003</comment>
        <translation>Clear from the left, emerge</translation>
    </message>
    <message>
        <source>右から消して浮上</source>
        <comment>58004</comment>
        <translation>Clear from the right, emerge</translation>
    </message>
    <message>
        <source>フェイドイン</source>
        <comment>58005</comment>
        <translation>Fade in</translation>
    </message>
    <message>
        <source>標準ツールバーの表示・非表示を切り替えます
標準ツール</source>
        <comment>59392</comment>
        <translation>Shows or hides the standard toolbar
Standard Toolbar</translation>
    </message>
    <message>
        <source>ステータスバーの表示・非表示を切り替えます
情報</source>
        <comment>59393</comment>
        <translation>Shows or hides the status bar
Status Bar</translation>
    </message>
    <message>
        <source>サウンドファイルが再生できません</source>
        <comment>2005</comment>
        <translation>The sound file cannot be played</translation>
    </message>
    <message>
        <source>サウンドファイルのフォルダが正しくありません。</source>
        <comment>2009</comment>
        <translation>The folder of the sound files is not right.</translation>
    </message>
    <message>
        <source>ビットマップファイルのフォルダが正しくありません。</source>
        <comment>2010</comment>
        <translation>The folder of the bitmap files is not right.</translation>
    </message>
    <message>
        <source>印刷時にエラーが発生しました</source>
        <comment>2030</comment>
        <translation>An error occurred while printing</translation>
    </message>
    <message>
        <source>メモリ不足のため印刷ができません</source>
        <comment>2031</comment>
        <translation>Not enough memory to print</translation>
    </message>
    <message>
        <source>メモリ不足のためプレビューができません</source>
        <comment>2032</comment>
        <translation>Not enough memory for the preview</translation>
    </message>
    <message>
        <source>「%1」はフォルダ名に使えない文字です。</source>
        <comment>3013</comment>
        <translation>&quot;%1&quot; cannot be used in a folder name.</translation>
    </message>
    <message>
        <source>PDFファイルへの書き出し</source>
        <comment>3020</comment>
        <translation>Export as PDF</translation>
    </message>
    <message>
        <source>PDFファイルを書き出せませんでした。</source>
        <comment>3021</comment>
        <translation>The PDF file could not be written.</translation>
    </message>
    <message>
        <source>アルバムをPDFファイルに書き出しています...</source>
        <comment>3022</comment>
        <translation>Writing the album to a PDF file...</translation>
    </message>
    <message>
        <source>アルバムの全ページをPDFファイルに書き出します
PDFに書き出し</source>
        <comment>32852</comment>
        <translation>Writes every page of the album to a PDF file
Export as PDF</translation>
    </message>
    <message>
        <source>指定したビットマップはサイズが不適切なため、使用できません。</source>
        <comment>2033</comment>
        <translation>The bitmap cannot be used: its size is not suitable.</translation>
    </message>
    <message>
        <source>次のファイルは、ページに置ける画像ではありません。
%1</source>
        <comment>3100</comment>
        <translation>These files are not images that can be put on a page:
%1</translation>
    </message>
    <message>
        <source>ディスクを作りました。写真 %1 枚
%2</source>
        <comment>3102</comment>
        <translation>The disc is made: %1 photos
%2</translation>
    </message>
    <message>
        <source>ディスクに写真を %1 枚加えました。ディスクの写真は全部で %2 枚です。</source>
        <comment>3103</comment>
        <translation>%1 photos were added to the disc; it holds %2 photos now.</translation>
    </message>
    <message>
        <source>ディスクはすべての写真を持っています（%1 枚）。</source>
        <comment>3104</comment>
        <translation>The disc already holds every photo (%1).</translation>
    </message>
    <message>
        <source>次の %1 枚の写真は使えませんでした。</source>
        <comment>3105</comment>
        <translation>These %1 photos could not be used.</translation>
    </message>
    <message>
        <source>写真ではないファイル %1 個は使いませんでした。</source>
        <comment>3106</comment>
        <translation>%1 files that are not photos were left out.</translation>
    </message>
    <message>
        <source>%1 枚の写真はすでにディスクにありました。</source>
        <comment>3107</comment>
        <translation>%1 photos were on the disc already.</translation>
    </message>
    <message>
        <source>「%1」には写真がありません。</source>
        <comment>3108</comment>
        <translation>There are no photos in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ディスクを作れませんでした。前からあったディスクはそのままです。</source>
        <comment>3109</comment>
        <translation>The disc could not be made. The disc that was there before is as it was.</translation>
    </message>
    <message>
        <source>このフォルダにはイメージディスクがありません。</source>
        <comment>3110</comment>
        <translation>This folder holds no image disc.</translation>
    </message>
    <message>
        <source>「%1」には、別の写真から作ったディスクがあります。
置き換えると、そのディスクを使うアルバムは写真を見つけられなくなります。

置き換えますか？</source>
        <comment>3111</comment>
        <translation>&quot;%1&quot; holds a disc made from other photos.
If it is replaced, albums that use that disc will no longer find their pictures.

Replace it?</translation>
    </message>
    <message>
        <source>ディスクに写真を加えられませんでした。ディスクはそのままです。</source>
        <comment>3112</comment>
        <translation>The photos could not be added. The disc is as it was.</translation>
    </message>
    <message>
        <source>開いているアルバムは、別のディスク（%1）の写真を使っています。
ディスクを切り替えると、アルバムの写真はこのディスクの写真で表示されます。

切り替えますか？</source>
        <comment>3113</comment>
        <translation>The open album uses the pictures of another disc (%1).
If you switch discs, the album&apos;s pictures show the photos of this disc instead.

Switch discs?</translation>
    </message>
    <message>
        <source>%1 枚の写真は、アルバムの %2 ページに入りきりませんでした。</source>
        <comment>3114</comment>
        <translation>%1 photos did not fit into the album&apos;s %2 pages.</translation>
    </message>
    <message>
        <source>写真のフォルダからディスクとアルバムを一度に作ります
写真から新しいアルバム</source>
        <comment>32860</comment>
        <translation>Makes a disc and an album from a folder of photos in one step
New Album from Photos</translation>
    </message>
    <message>
        <source>写真のフォルダからイメージディスクを作ります
写真からディスクを作る</source>
        <comment>32861</comment>
        <translation>Makes an image disc from a folder of photos
Make Disc from Photos</translation>
    </message>
    <message>
        <source>イメージディスクのフォルダを開きます
ディスクを開く</source>
        <comment>32862</comment>
        <translation>Opens the folder of an image disc
Open Disc Folder</translation>
    </message>
    <message>
        <source>使用中のディスクに写真を追加します
ディスクに写真を追加</source>
        <comment>32863</comment>
        <translation>Adds photos to the disc in use
Add Photos to Disc</translation>
    </message>
    <message>
        <source>クリップボードの内容を貼り付けられません。</source>
        <comment>3050</comment>
        <translation>What the clipboard holds cannot be pasted.</translation>
    </message>
    <message>
        <source>別のVelkonのピクチャーは貼り付けられません。
ピクチャーを作成した時のVelkonをセットしてください。</source>
        <comment>3051</comment>
        <translation>A picture of another Velkon disc cannot be pasted.
Insert the Velkon disc the picture was made with.</translation>
    </message>
    <message>
        <source>画像をビットマップファイルのフォルダに保存できませんでした。</source>
        <comment>3052</comment>
        <translation>The image could not be saved in the folder of the bitmap files.</translation>
    </message>
    <message>
        <source>選択したピクチャーやキャプションをクリップボードにコピーします
コピー</source>
        <comment>57634</comment>
        <translation>Copies the selected picture or caption to the clipboard
Copy</translation>
    </message>
    <message>
        <source>選択したピクチャーやキャプションを切り取ってクリップボードに移します
切り取り</source>
        <comment>57635</comment>
        <translation>Cuts the selected picture or caption to the clipboard
Cut</translation>
    </message>
    <message>
        <source>クリップボードの内容をページに貼り付けます
貼り付け</source>
        <comment>57637</comment>
        <translation>Pastes what the clipboard holds onto the page
Paste</translation>
    </message>
    <message>
        <source>アルバムの自動再生をビデオファイルに書き出します
ビデオとして書き出す</source>
        <comment>32853</comment>
        <translation>Writes the album&apos;s automatic playback to a video file
Export as Video</translation>
    </message>
    <message>
        <source>フォルダ「%1」はありません。
作成しますか？</source>
        <comment>3040</comment>
        <translation>The folder &quot;%1&quot; does not exist.
Create it?</translation>
    </message>
    <message>
        <source>フォルダを作成できませんでした。</source>
        <comment>3041</comment>
        <translation>The folder could not be created.</translation>
    </message>
    <message>
        <source>アルバム「%1」は他のプログラムで開かれています。
使用者: %2（%3、プロセス %4）
開いた日時: %5

読み取り専用で開きますか？</source>
        <comment>3060</comment>
        <translation>The album &quot;%1&quot; is open in another program.
User: %2 (%3, process %4)
Open since: %5

Open it read-only?</translation>
    </message>
    <message>
        <source>アルバム「%1」は、開いた後または前回の保存の後に、他のプログラムによって変更されています。
上書きすると、その変更は失われます。</source>
        <comment>3061</comment>
        <translation>The album &quot;%1&quot; was changed by another program after it was opened or last saved.
Overwriting it loses those changes.</translation>
    </message>
    <message>
        <source>環境設定のビットマップファイルディレクトリが不正です。</source>
        <comment>2035</comment>
        <translation>The bitmap folder of the preferences is not valid.</translation>
    </message>
</context>
</TS>
